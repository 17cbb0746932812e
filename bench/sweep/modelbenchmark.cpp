// model-benchmark: what the engagement model costs the tick, per CPU second
// of one thread, on every engine this CPU runs, for each built-in law:
//
//   | engine | law | baseline, defaults | this, defaults | this / baseline | this, noise+filter+lag | that / baseline |
//
// The baseline is another build of this program (--baseline PROGRAM), as a
// rule one against an earlier core (bench/sweep/modelbaseline.sh builds it
// from any commit). Every figure is a slice of a child process, this build's
// and the baseline's in turns, the order reversed from one turn to the next,
// so that a shared machine's load falls on both alike. Without --baseline the
// table has this build's columns only.
//
// Plain C++ on the core alone: the same source builds against an earlier
// core, which need not know the engagement model (it ignores the job's
// parameters, so its "defaults" are the only column it gives).
//
//   model-benchmark [--baseline PROGRAM] [--turns N] [--slice-ms MS] [--smoke]
//   model-benchmark --measure ENGINE LAW SETTING SLICE_MS START_CELL
// The second form runs one slice and prints "TICKS CPU_NS".

#include "pursuit/celljob.h"
#include "pursuit/counterrandom.h"
#include "pursuit/engagementparams.h"
#include "pursuit/laneengine.h"
#include "pursuit/registry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::uint64_t Seed = 20260101;
constexpr int EngagementsPerCell = 100;
// The default sweep's grid: gains at every tenth position of the law's
// slider, turn speeds 0.5 to 10.0 by 0.5.
constexpr int TurnFrom = 5;
constexpr int TurnTo = 100;
constexpr int TurnStep = 5;
constexpr int GainCount = 11;

constexpr Pursuit::Engine Engines[] = {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2,
                                       Pursuit::Engine::Avx2, Pursuit::Engine::Avx512,
                                       Pursuit::Engine::Advsimd};
constexpr const char *Laws[] = {"lead", "pn"};

std::int64_t cpuNs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The model of a setting: "defaults", "model" (noise 2, filter 2, lag 3), or
// one of those three alone ("noise", "filter", "lag").
Pursuit::EngagementParams modelOf(const std::string &setting)
{
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    const bool all = setting == "model";
    if (all || setting == "noise")
        params[Pursuit::ParameterId::Noise] = 2;
    if (all || setting == "filter")
        params[Pursuit::ParameterId::Filter] = 2;
    if (all || setting == "lag")
        params[Pursuit::ParameterId::Lag] = 3;
    return params;
}

std::vector<Pursuit::CellJob> grid(const Pursuit::LawInfo &law, const std::string &setting)
{
    std::vector<Pursuit::CellJob> cells;
    const Pursuit::SliderScale &scale = law.gainScale;
    for (int g = 0; g < GainCount; ++g) {
        const int gain = scale.minimum + (scale.maximum - scale.minimum) * g / (GainCount - 1);
        for (int turn = TurnFrom; turn <= TurnTo; turn += TurnStep) {
            Pursuit::CellJob job;
            job.law = law.id;
            job.params.gain = scale.value(gain);
            job.params.turnSpeed = Pursuit::TurnSpeedSlider.value(turn);
            job.engagement = modelOf(setting);
            job.seed = Seed;
            job.cell = Pursuit::StreamKey::cellOf(gain, turn);
            job.engagements = EngagementsPerCell;
            cells.push_back(job);
        }
    }
    return cells;
}

// One slice: the grid's cells from `start` on until `sliceMs` of CPU time.
int measure(const std::string &engineName, const std::string &lawName, const std::string &setting,
            long sliceMs, int start)
{
    const Pursuit::LawInfo *law = Pursuit::findLaw(lawName);
    Pursuit::Engine engine = Pursuit::Engine::Scalar;
    bool found = false;
    for (const Pursuit::Engine e : Engines) {
        if (Pursuit::engineName(e) == engineName) {
            engine = e;
            found = true;
        }
    }
    if (!law || !found || !Pursuit::engineSupported(engine)) {
        std::fprintf(stderr, "model-benchmark: no law %s or engine %s here\n", lawName.c_str(),
                     engineName.c_str());
        return 2;
    }
    const std::vector<Pursuit::CellJob> cells = grid(*law, setting);
    std::vector<Pursuit::EngagementOutcome> outcomes(EngagementsPerCell);
    std::int64_t ticks = 0;
    const std::int64_t begin = cpuNs();
    const std::int64_t end = begin + sliceMs * 1000000;
    std::int64_t now = begin;
    for (std::size_t cell = std::size_t(start) % cells.size(); now < end;
         cell = (cell + 1) % cells.size()) {
        Pursuit::runCell(cells[cell], engine, outcomes.data());
        for (const Pursuit::EngagementOutcome &outcome : outcomes)
            ticks += outcome.ticks;
        now = cpuNs();
    }
    std::printf("%lld %lld\n", static_cast<long long>(ticks), static_cast<long long>(now - begin));
    return 0;
}

struct Rate
{
    long long ticks = 0;
    long long cpuNs = 0;
    double perCpuSecond() const { return cpuNs ? ticks * 1e9 / double(cpuNs) : 0.0; }
};

// One slice in a child process of `program`; false when it failed.
bool slice(const std::string &program, const std::string &engine, const char *law,
           const char *setting, long sliceMs, int start, Rate &rate)
{
    const std::string command = "'" + program + "' --measure " + engine + " " + law + " " + setting
            + " " + std::to_string(sliceMs) + " " + std::to_string(start);
    FILE *child = popen(command.c_str(), "r");
    if (!child)
        return false;
    long long ticks = 0;
    long long ns = 0;
    const bool read = std::fscanf(child, "%lld %lld", &ticks, &ns) == 2;
    const bool ended = pclose(child) == 0;
    if (!read || !ended)
        return false;
    rate.ticks += ticks;
    rate.cpuNs += ns;
    return true;
}

std::string selfPath(const char *argv0)
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return argv0;
    path[length] = '\0';
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 7 && std::string(argv[1]) == "--measure")
        return measure(argv[2], argv[3], argv[4], std::atol(argv[5]), std::atoi(argv[6]));

    std::string baseline;
    int turns = 4;
    long sliceMs = 750;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--baseline" && i + 1 < argc) {
            baseline = argv[++i];
        } else if (option == "--turns" && i + 1 < argc) {
            turns = std::max(1, std::atoi(argv[++i]));
        } else if (option == "--slice-ms" && i + 1 < argc) {
            sliceMs = std::max(1L, std::atol(argv[++i]));
        } else if (option == "--smoke") {
            turns = 1;
            sliceMs = 20;
        } else {
            std::fprintf(stderr,
                         "Usage: model-benchmark [--baseline PROGRAM] [--turns N] [--slice-ms MS] "
                         "[--smoke]\n");
            return 2;
        }
    }
    const std::string self = selfPath(argv[0]);
    std::printf("one thread per CPU second, M ticks/s; %d turns of %ld ms per figure; "
                "model = noise 2, filter 2, lag 3\n",
                turns, sliceMs);
    std::printf("baseline: %s\n\n", baseline.empty() ? "none" : baseline.c_str());
    std::printf("| engine | law | baseline, defaults | this, defaults | this / baseline "
                "| this, noise+filter+lag | that / baseline | that / this, defaults |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|\n");
    std::fflush(stdout);
    bool failed = false;
    for (const Pursuit::Engine engine : Engines) {
        if (!Pursuit::engineSupported(engine))
            continue;
        const std::string name = Pursuit::engineName(engine);
        for (const char *law : Laws) {
            Rate base, own, model;
            for (int turn = 0; turn < turns; ++turn) {
                const int start = turn * 37;
                // Reversed every other turn: neither build always goes first.
                const bool forward = turn % 2 == 0;
                bool ok = true;
                if (forward && !baseline.empty())
                    ok &= slice(baseline, name, law, "defaults", sliceMs, start, base);
                ok &= slice(self, name, law, "defaults", sliceMs, start, own);
                ok &= slice(self, name, law, "model", sliceMs, start, model);
                if (!forward && !baseline.empty())
                    ok &= slice(baseline, name, law, "defaults", sliceMs, start, base);
                failed |= !ok;
            }
            const auto ratio = [](const Rate &a, const Rate &b) {
                return b.perCpuSecond() > 0 ? a.perCpuSecond() / b.perCpuSecond() : 0.0;
            };
            std::printf("| %s | %s | %.2f | %.2f | %.3f | %.2f | %.3f | %.3f |\n", name.c_str(),
                        law, base.perCpuSecond() / 1e6, own.perCpuSecond() / 1e6,
                        ratio(own, base), model.perCpuSecond() / 1e6, ratio(model, base),
                        ratio(model, own));
            std::fflush(stdout);
        }
    }
    std::printf("\nTargets: this, defaults within 5 %% of the baseline; noise, filter and lag on "
                "within 30 %%.\n");
    return failed ? 1 : 0;
}
