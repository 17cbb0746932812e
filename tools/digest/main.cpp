// pursuit-digest: one line that pins every engagement's outcome of a small
// fixed grid of one law against one target motion, on any engine and any
// architecture. Plain C++ on the core alone (no Qt), so that it cross-builds
// with the core.
//
// The grid is DigestGrid's, seed 2026, 200 engagements per cell by default;
// within a cell the engagements go in order from 0. Each outcome adds 13
// bytes: its ticks (int32, little-endian), 1 if captured else 0 (one byte),
// and the closest approach's IEEE 754 double (8 bytes, little-endian). The
// line printed is the SHA-256 of those bytes in hexadecimal. Without --law
// and --target it is the lead law against the drift; without --param, the
// engagement model at its defaults.

#include "digestgrid.h"
#include "pursuit/run/matchup.h"
#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"
#include "pursuit/run/outputfile.h"
#include "pursuit/run/parametertext.h"

#include "pursuit/benchsettings.h"
#include "pursuit/celljob.h"
#include "pursuit/chunkrunner.h"
#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"
#include "pursuit/sha256.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace Run = Pursuit::Run;
using Run::MessageText::quoted;

// Part of the digest's definition: a different seed, like a different default count, gives a
// different standard line.
constexpr std::uint64_t Seed = 2026;
constexpr int DefaultEngagementsPerCell = 200;
// Caps -n; with 37 cells that is at most 3,700,000 outcomes and 48,100,000 hashed bytes.
constexpr int MaxEngagementsPerCell = 100000;
// Engagements run as one piece of work: a cell's pieces go to any thread, and
// a piece that starts mid-cell runs the engines' path for a later first engagement.
constexpr int PieceEngagements = 64;
// Caps -j; countIn never accepts 0, so the one-per-core default can only come from leaving -j out.
constexpr int MaxThreads = 64;

// The order in which --list-engines, --help and a refused --engine name the engines; --engine is
// also matched against this list.
constexpr Pursuit::Engine Engines[] = {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2,
                                       Pursuit::Engine::Avx2, Pursuit::Engine::Avx512,
                                       Pursuit::Engine::Advsimd};

// Runs every cell on `engine` with `threads` threads (0: one per core); the
// outcomes of cell c, of n engagements each, land at [c * n, (c + 1) * n).
std::vector<Pursuit::EngagementOutcome> runGrid(const std::vector<Pursuit::CellJob> &cells,
                                                Pursuit::Engine engine, int threads)
{
    // Every cell carries the same count, as DigestGrid::cells builds them, so the first cell's
    // count stands for all of them; cells must not be empty.
    const int perCell = cells.front().engagements;
    // Rounds up: 200 engagements make 4 pieces, of 64, 64, 64 and 8.
    const int piecesPerCell = (perCell + PieceEngagements - 1) / PieceEngagements;
    std::vector<Pursuit::EngagementOutcome> outcomes(cells.size() * std::size_t(perCell));
    Pursuit::ChunkRunOptions options;
    options.threads = threads;
    // Pieces write disjoint slices of outcomes, so no two pieces write the same outcome, and the
    // outcomes' order does not depend on which thread runs which piece.
    Pursuit::runChunks(
            std::int64_t(cells.size()) * piecesPerCell,
            [&](std::int64_t piece) -> std::int64_t {
                // For example, with 4 pieces a cell, piece 5 is cell 1's second piece, covering
                // engagements 64 to 127.
                const std::size_t cell = std::size_t(piece / piecesPerCell);
                Pursuit::CellJob job = cells[cell];
                job.firstEngagement = int(piece % piecesPerCell) * PieceEngagements;
                // Only a cell's last piece can be short: 200 - 192 = 8.
                job.engagements = std::min(PieceEngagements, perCell - job.firstEngagement);
                Pursuit::runCell(job, engine,
                                 &outcomes[cell * std::size_t(perCell)
                                           + std::size_t(job.firstEngagement)]);
                return job.engagements;
            },
            options);
    return outcomes;
}

// The 13 bytes of one outcome, as documented above.
void appendOutcome(std::vector<unsigned char> &bytes, const Pursuit::EngagementOutcome &outcome)
{
    // Going through uint32 makes the shifts well defined for negative ticks and gives their two's
    // complement bytes, lowest first.
    const auto ticks = std::uint32_t(outcome.ticks);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(ticks >> (8 * i)));
    bytes.push_back(outcome.captured ? 1 : 0);
    std::uint64_t closest;
    static_assert(sizeof closest == sizeof outcome.closestApproach);
    // memcpy copies the double's bit pattern into an integer without aliasing, so its 8 bytes go
    // out lowest first like the ticks, whatever the host's byte order.
    std::memcpy(&closest, &outcome.closestApproach, sizeof closest);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<unsigned char>(closest >> (8 * i)));
}

std::optional<Pursuit::Engine> engineNamed(const std::string &name)
{
    for (const Pursuit::Engine engine : Engines) {
        // Names match only exactly as engineName spells them.
        if (Pursuit::engineName(engine) == name)
            return engine;
    }
    return std::nullopt;
}

std::string engineNames()
{
    std::string names;
    for (const Pursuit::Engine engine : Engines)
        names += (names.empty() ? "" : ", ") + Pursuit::engineName(engine);
    return names;
}

// What standard output was given, flushed; false with a message when it
// could not be written (a full disk, a closed pipe).
bool flushStandardOutput(const char *what)
{
    // ferror also catches a failure of an earlier printf that the flush itself might not report.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "pursuit-digest: cannot write %s to standard output: %s\n", what,
                 std::strerror(errno));
    return false;
}

// "lead, pn, deviated (plugin)": the laws, or the targets, this run knows.
template<typename Infos, typename Origin>
std::string registeredNames(const Infos &infos, Origin origin)
{
    std::string names;
    for (const auto &info : infos) {
        names += (names.empty() ? "" : ", ") + std::string(info.name);
        // origin is asked about each entry's id; true appends the plugin mark.
        if (origin(info.id))
            names += " (plugin)";
    }
    return names;
}

void printHelp()
{
    // The arguments fill the format's %s and %d in order: the law and target spec names, the -n
    // bounds, the engines, the plugin variable, then the registered laws, targets and engagement
    // parameter names.
    std::printf(
            "Usage: pursuit-digest [--law SPEC] [--target SPEC] [--param NAME=VALUE]...\n"
            "                      [-n COUNT] [--engine NAME] [-j COUNT] [--bytes FILE]\n"
            "                      [--plugin FILE]\n"
            "       pursuit-digest --list-engines | --list-laws | --list-targets\n"
            "\n"
            "Runs a fixed grid of engagements of one law against one target motion (seed\n"
            "2026: 7 gains of the law's slider x 4 turn speeds of the sweep, and 3 x 3\n"
            "starting heights of the envelope at the law's starting gain and 1.0, 200\n"
            "engagements per cell) and prints the SHA-256 of every engagement's outcome:\n"
            "its ticks (int32), whether it captured (one byte) and its closest approach\n"
            "(IEEE double), little-endian, cells in that order, engagements in order.\n"
            "The line is the same on every engine, thread count, CPU and architecture.\n"
            "\n"
            "  --law SPEC          %s, with any of its parameters as\n"
            "                      NAME:PARAMETER=VALUE,...; default lead\n"
            "  --target SPEC       %s, with any of its parameters as\n"
            "                      NAME:PARAMETER=VALUE,...; default drift\n"
            "  --param NAME=VALUE  an engagement parameter, a value on its scale (may be\n"
            "                      given once for each; the others keep their defaults)\n"
            "  -n, --engagements N engagements per cell, 1 to %d, default %d\n"
            "  --engine NAME       %s; default the widest this CPU runs\n"
            "  -j, --threads N     worker threads, 1 to 64, default one per core\n"
            "  --bytes FILE        also write the bytes that are hashed to FILE\n"
            "  --list-engines      the engines this build and CPU run, one a line\n"
            "  --list-laws         the laws, one a line\n"
            "  --list-targets      the target motions, one a line\n"
            "  --plugin FILE       load the laws and targets of this plugin too (may be\n"
            "                      given more than once; those of the directories in\n"
            "                      %s load as well)\n"
            "  -h, --help          this text\n"
            "\n"
            "Laws: %s.\n"
            "Targets: %s.\n"
            "Engagement parameters: %s.\n",
            Run::LawText::names().c_str(), Run::TargetSpec::names().c_str(), MaxEngagementsPerCell,
            DefaultEngagementsPerCell, engineNames().c_str(), Pursuit::PluginPathVariable,
            registeredNames(Pursuit::laws(), Pursuit::lawOrigin).c_str(),
            registeredNames(Pursuit::targets(), Pursuit::targetOrigin).c_str(),
            Run::ParameterText::nameSeries().c_str());
}

// A whole number from 1 to `maximum`, in digits alone.
std::optional<int> countIn(const std::string &text, int maximum)
{
    // The range is checked on the unsigned 64-bit value before narrowing to int, so a huge number
    // is refused rather than wrapped.
    const std::optional<std::uint64_t> count = Run::NumberText::wholeNumber(text);
    if (!count || *count < 1 || *count > std::uint64_t(maximum))
        return std::nullopt;
    return int(*count);
}

void printCannotWrite(const std::string &path, const std::string &reason)
{
    std::fprintf(stderr, "pursuit-digest: --bytes: cannot write %s: %s\n",
                 quoted(path).c_str(), reason.c_str());
}

// Status 2 marks a refused command line, as it does a plugin that fails to load or a --bytes path
// that cannot be opened, all before any engagement runs; failures after that return 1.
[[noreturn]] void refuse(const std::string &message)
{
    std::fprintf(stderr, "pursuit-digest: %s (see --help)\n", message.c_str());
    std::exit(2);
}

// Loads the plugins of the search path and of every --plugin (or
// --plugin=FILE) before any other option is read, so that every option and
// the help know their laws and targets. A plugin that does not load ends
// the program with one line.
void loadPlugins(int argc, char **argv)
{
    // Runs before the option loop, so --law, --target and --help already see the plugins' laws and
    // targets, wherever --plugin stands on the line.
    const std::string withValue = "--plugin=";
    // Names the stage that failed: the search path's variable until the environment's plugins have
    // loaded, then --plugin.
    std::string source = Pursuit::PluginPathVariable;
    try {
        Pursuit::loadPluginsFromEnvironment();
        source = "--plugin";
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            // A final --plugin with no value loads nothing here; the option loop then refuses it
            // because it needs a value.
            if (argument == "--plugin" && i + 1 < argc)
                Pursuit::loadPlugin(argv[++i]);
            else if (argument.compare(0, withValue.size(), withValue) == 0)
                Pursuit::loadPlugin(argument.substr(withValue.size()));
        }
    } catch (const Pursuit::PluginError &error) {
        std::string line = error.what();
        // Newlines and carriage returns become spaces, so the error stays on one line.
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; },
                        ' ');
        std::fprintf(stderr, "pursuit-digest: %s: %s\n", source.c_str(), line.c_str());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Defaults that options may replace; for a repeated --law, --target, -n, --engine, -j or
    // --bytes, the last one wins.
    Pursuit::Engine engine = Pursuit::bestEngine();
    int threads = 0; // one per core
    std::optional<std::string> bytesPath;
    loadPlugins(argc, argv);
    // The built-in lead law with its parameters at their defaults, used unless --law is given.
    Run::LawSpec::Law law{Pursuit::lawInfo(Pursuit::LeadLawId),
                          Pursuit::defaultParams(*Pursuit::lawInfo(Pursuit::LeadLawId))};
    Run::TargetSpec::Target target{Pursuit::targetInfo(Pursuit::DriftTargetId), {}};
    target.params = Pursuit::defaultParams(*target.target);
    // Each --param value is added here as it is read; whatever model.add refuses ends the program
    // through refuse.
    Run::ParameterText::Assignments model(Run::ParameterText::Wording::Brief);
    int engagements = DefaultEngagementsPerCell;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Takes the next argument as the option's value and steps past it; at the end of the line
        // refuse exits, so argv is never read past argc.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                refuse(option + ": needs a value");
            return argv[++i];
        };
        // Help and the lists answer at once and ignore every option after them, even an invalid
        // one.
        if (option == "-h" || option == "--help") {
            printHelp();
            // A help that could not be written exits with 1 rather than 0.
            return flushStandardOutput("the help") ? 0 : 1;
        } else if (option == "--list-engines") {
            // Only the engines this CPU runs are listed, in the order of Engines.
            for (const Pursuit::Engine listed : Engines) {
                if (Pursuit::engineSupported(listed))
                    std::printf("%s\n", Pursuit::engineName(listed).c_str());
            }
            return flushStandardOutput("the engines") ? 0 : 1;
        } else if (option == "--list-laws") {
            for (const Pursuit::LawInfo &listed : Pursuit::laws())
                std::printf("%s\n", listed.name);
            return flushStandardOutput("the laws") ? 0 : 1;
        } else if (option == "--list-targets") {
            for (const Pursuit::TargetInfo &listed : Pursuit::targets())
                std::printf("%s\n", listed.name);
            return flushStandardOutput("the target motions") ? 0 : 1;
        } else if (option == "--law") {
            const Run::Checked<Run::LawSpec::Law> parsed = Run::LawSpec::parse(value());
            if (!parsed)
                refuse("--law: " + parsed.problem());
            law = *parsed;
        } else if (option == "--target") {
            const Run::Checked<Run::TargetSpec::Target> parsed = Run::TargetSpec::parse(value());
            if (!parsed)
                refuse("--target: " + parsed.problem());
            target = *parsed;
        } else if (option == "--param") {
            const auto set = model.add(value());
            if (!set)
                refuse("--param: " + set.problem());
        } else if (option == "-n" || option == "--engagements") {
            const std::string text = value();
            const std::optional<int> count = countIn(text, MaxEngagementsPerCell);
            if (!count)
                refuse(option + ": " + quoted(text) + " is not a whole number from 1 to "
                       + std::to_string(MaxEngagementsPerCell));
            engagements = *count;
        } else if (option == "--engine") {
            const std::string name = value();
            const std::optional<Pursuit::Engine> named = engineNamed(name);
            if (!named)
                refuse("--engine: " + quoted(name) + " is none of " + engineNames());
            if (!Pursuit::engineSupported(*named))
                refuse("--engine: " + quoted(name) + " is not supported on this CPU");
            engine = *named;
        } else if (option == "-j" || option == "--threads") {
            const std::string text = value();
            const std::optional<int> count = countIn(text, MaxThreads);
            if (!count)
                refuse(option + ": " + quoted(text)
                       + " is not a thread count from 1 to " + std::to_string(MaxThreads));
            threads = *count;
        } else if (option == "--bytes") {
            bytesPath = value();
        } else if (option == "--plugin") {
            // The value is only skipped, because loadPlugins has loaded it already.
            value(); // loaded already
        } else if (option.compare(0, 9, "--plugin=") != 0) {
            refuse("unknown option " + quoted(option));
        }
    }

    std::optional<Pursuit::Run::OutputFile> bytesFile;
    // The output is located and opened before the grid runs, so a path that cannot be written ends
    // the program with status 2 before any engagement.
    if (bytesPath) {
        bytesFile.emplace(*bytesPath);
        Pursuit::Run::OutputFile::removeTemporaryOnSignals();
        if (!bytesFile->locate() || !bytesFile->open()) {
            printCannotWrite(*bytesPath, bytesFile->errorString());
            return 2;
        }
    }

    // The grid's cells, in hashing order, for the chosen law and target under the engagement model
    // built from --param.
    const std::vector<Pursuit::CellJob> cells =
            DigestGrid::cells({law.law, target.target, target.params, law.params}, model.params(),
                              Seed, engagements);
    std::vector<Pursuit::EngagementOutcome> outcomes;
    try {
        // Any std::exception from the run ends the program with status 1 and prints no digest.
        outcomes = runGrid(cells, engine, threads);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pursuit-digest: the grid failed: %s\n", error.what());
        return 1;
    }
    std::vector<unsigned char> bytes;
    // Exactly 13 bytes per outcome: by default 37 cells times 200 engagements times 13 gives
    // 96,200 bytes.
    bytes.reserve(outcomes.size() * 13);
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        appendOutcome(bytes, outcome);

    const std::string_view written(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    // The bytes file is completed before the digest prints, so a failed write leaves standard
    // output without a line and returns 1.
    if (bytesFile && !bytesFile->commit(written)) {
        printCannotWrite(*bytesPath, bytesFile->errorString());
        return 1;
    }
    Pursuit::Sha256 sha;
    // The digest hashes the same buffer that went to --bytes, so the SHA-256 of that file equals
    // the printed line.
    sha.add(bytes.data(), bytes.size());
    std::printf("%s\n", sha.finishHex().c_str());
    return flushStandardOutput("the digest") ? 0 : 1;
}
