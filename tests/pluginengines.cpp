// pluginengines PLUGIN LAW:TARGET...
// Loads the plugin and runs each law against each target on every engine
// this CPU has: every engine must give the scalar engine's bytes, and the
// one-lane reference the scalar engine's outcomes. Plain C++ on the core, so
// that a plugin built out of tree against the installed SDK is checked as
// the programs load it.

#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace Pursuit;

namespace {

constexpr int Engagements = 301;

// Appends only ticks, captured and closestApproach, field by field, so padding between members
// never enters the comparison. The closest approach is compared bit for bit, with no tolerance.
std::vector<unsigned char> bytesOf(const std::vector<EngagementOutcome> &outcomes)
{
    std::vector<unsigned char> bytes;
    const auto add = [&](const void *value, std::size_t size) {
        const auto *first = static_cast<const unsigned char *>(value);
        bytes.insert(bytes.end(), first, first + size);
    };
    for (const EngagementOutcome &o : outcomes) {
        add(&o.ticks, sizeof o.ticks);
        add(&o.captured, sizeof o.captured);
        add(&o.closestApproach, sizeof o.closestApproach);
    }
    return bytes;
}

// A fixed seed and cell, so every engine and the reference run the very same job. The gain is the
// law's start value.
CellJob jobOf(const LawInfo &law, const TargetInfo &target)
{
    CellJob job;
    job.law = law.id;
    job.params.gain = law.startGain;
    job.target = target.id;
    job.targetParams = defaultParams(target);
    job.seed = 7;
    job.cell = StreamKey::cellOf(1, 2);
    job.engagements = Engagements;
    return job;
}

// Whether every engine agrees on `law` against `target`; says so.
bool agrees(const LawInfo &law, const TargetInfo &target)
{
    const CellJob job = jobOf(law, target);
    std::vector<EngagementOutcome> outcomes(Engagements);
    runCell(job, Engine::Scalar, outcomes.data());
    const std::vector<unsigned char> scalar = bytesOf(outcomes);
    std::string engines = "scalar";
    // Engines this CPU lacks are skipped, not failed. Each run writes its outcomes into the same
    // buffer.
    for (const Engine engine : {Engine::Sse2, Engine::Avx2, Engine::Avx512, Engine::Advsimd}) {
        if (!engineSupported(engine))
            continue;
        runCell(job, engine, outcomes.data());
        if (bytesOf(outcomes) != scalar) {
            std::printf("FAIL: %s x %s: %s differs from scalar\n", law.name, target.name,
                        engineName(engine).c_str());
            return false;
        }
        engines += ", " + engineName(engine);
    }
    std::vector<EngagementOutcome> reference;
    // The reference runs only engagements 0 to 7. std::equal then checks its bytes against the
    // start of the scalar bytes, since it reads only the reference's length from them.
    for (std::uint32_t engagement = 0; engagement < 8; ++engagement)
        reference.push_back(runEngagement(job, engagement));
    const std::vector<unsigned char> first = bytesOf(reference);
    if (!std::equal(first.begin(), first.end(), scalar.begin())) {
        std::printf("FAIL: %s x %s: the one-lane reference differs from the engines\n", law.name,
                    target.name);
        return false;
    }
    // After the loop, outcomes holds the last engine's run, whose bytes equal the scalar ones, so
    // the count is the scalar count.
    int captured = 0;
    for (const EngagementOutcome &o : outcomes)
        captured += o.captured;
    std::printf("%s x %s: same bytes on %s (%d of %d captured)\n", law.name, target.name,
                engines.c_str(), captured, Engagements);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PLUGIN LAW:TARGET...\n", argv[0]);
        return 2;
    }
    try {
        loadPlugin(argv[1]);
        bool all = true;
        for (int i = 2; i < argc; ++i) {
            const std::string pair = argv[i];
            const std::size_t colon = pair.find(':');
            // Without a colon, find gives npos and substr takes the whole argument as the law. The
            // target then stays null, so the argument fails.
            const LawInfo *law = findLaw(pair.substr(0, colon));
            const TargetInfo *target =
                    colon == std::string::npos ? nullptr : findTarget(pair.substr(colon + 1));
            if (!law || !target) {
                std::printf("FAIL: no law and target %s\n", pair.c_str());
                return 1;
            }
            // agrees runs before && so every pair is checked and reported even after a failure.
            all = agrees(*law, *target) && all;
        }
        return all ? 0 : 1;
    } catch (const std::exception &error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
}
