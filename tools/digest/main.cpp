// pursuit-digest: one line that pins every engagement's outcome of a small
// fixed grid, on any engine and any architecture. Plain C++ on the core alone
// (no Qt), so that it cross-builds with the core.
//
// The grid, in the order its outcomes are hashed:
//  1. gains cells, seed 2026, the sweep's streams: tracking coefficients at
//     slider positions 0, 40, 75, 100, 140, 160, 200 (outer) times turn speeds
//     at 5, 10, 30, 100 (inner), 200 engagements each, started as the reset
//     button starts one;
//  2. envelope cells, seed 2026, the envelope's streams: coefficient 0.75 and
//     turn speed 1.0, P's starting height 50, 450, 810 (outer) times X's
//     50, 450, 810 (inner), 200 engagements each.
// Within a cell the engagements go in order 0 to 199. Each outcome adds 13
// bytes: its ticks (int32, little-endian), 1 if captured else 0 (one byte),
// and the closest approach's IEEE 754 double (8 bytes, little-endian). The
// line printed is the SHA-256 of those bytes in hexadecimal.

#include "bytesfile.h"
#include "quotedtext.h"
#include "sha256.h"

#include "pursuit/benchsettings.h"
#include "pursuit/celljob.h"
#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"
#include "pursuit/streamcell.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t Seed = 2026;
constexpr int EngagementsPerCell = 200;
// Engagements run as one piece of work: a cell's pieces go to any thread, and
// a piece that starts mid-cell runs the engines' path for a later first engagement.
constexpr int PieceEngagements = 64;
constexpr int MaxThreads = 64;

constexpr int CoefficientPositions[] = {0, 40, 75, 100, 140, 160, 200};
constexpr int TurnSpeedPositions[] = {5, 10, 30, 100};
constexpr int EnvelopeCoefficientPosition = 75;
constexpr int EnvelopeTurnSpeedPosition = 10;
constexpr int StartHeights[] = {50, 450, 810};

constexpr Pursuit::Engine Engines[] = {Pursuit::Engine::Scalar, Pursuit::Engine::Sse2,
                                       Pursuit::Engine::Avx2, Pursuit::Engine::Avx512,
                                       Pursuit::Engine::Advsimd};

// Every cell of the grid, in the hashing order.
std::vector<Pursuit::CellJob> gridCells()
{
    std::vector<Pursuit::CellJob> cells;
    for (const int coefficient : CoefficientPositions) {
        for (const int turnSpeed : TurnSpeedPositions) {
            Pursuit::CellJob job;
            job.seed = Seed;
            job.domain = Pursuit::StreamKey::SweepCell;
            job.cell = *Pursuit::StreamCell::of(coefficient, turnSpeed);
            job.params.gain = Pursuit::CoefficientSlider.value(coefficient);
            job.params.turnSpeed = Pursuit::TurnSpeedSlider.value(turnSpeed);
            job.engagements = EngagementsPerCell;
            cells.push_back(job);
        }
    }
    for (const int targetHeight : StartHeights) {
        for (const int interceptorHeight : StartHeights) {
            Pursuit::CellJob job;
            job.seed = Seed;
            job.domain = Pursuit::StreamKey::EnvelopeCell;
            job.cell = *Pursuit::StreamCell::of(targetHeight, interceptorHeight);
            job.params.gain = Pursuit::CoefficientSlider.value(EnvelopeCoefficientPosition);
            job.params.turnSpeed = Pursuit::TurnSpeedSlider.value(EnvelopeTurnSpeedPosition);
            job.fixedStart = true;
            job.targetStartY = targetHeight;
            job.interceptorStartY = interceptorHeight;
            job.engagements = EngagementsPerCell;
            cells.push_back(job);
        }
    }
    return cells;
}

// Runs every cell on `engine` with `threads` threads; the outcomes of cell c
// land at [c * EngagementsPerCell, (c + 1) * EngagementsPerCell).
std::vector<Pursuit::EngagementOutcome> runGrid(const std::vector<Pursuit::CellJob> &cells,
                                                Pursuit::Engine engine, int threads)
{
    constexpr int PiecesPerCell = (EngagementsPerCell + PieceEngagements - 1) / PieceEngagements;
    const int pieces = int(cells.size()) * PiecesPerCell;
    std::vector<Pursuit::EngagementOutcome> outcomes(cells.size() * EngagementsPerCell);
    std::atomic<int> nextPiece{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    const auto work = [&] {
        try {
            for (int piece = nextPiece++; piece < pieces && !failed; piece = nextPiece++) {
                const int cell = piece / PiecesPerCell;
                Pursuit::CellJob job = cells[std::size_t(cell)];
                job.firstEngagement = (piece % PiecesPerCell) * PieceEngagements;
                job.engagements = std::min(PieceEngagements, EngagementsPerCell - job.firstEngagement);
                Pursuit::runCell(job, engine,
                                 &outcomes[std::size_t(cell) * EngagementsPerCell
                                           + std::size_t(job.firstEngagement)]);
            }
        } catch (...) {
            if (!failed.exchange(true))
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return outcomes;
}

// The 13 bytes of one outcome, as documented above.
void appendOutcome(std::vector<unsigned char> &bytes, const Pursuit::EngagementOutcome &outcome)
{
    const auto ticks = std::uint32_t(outcome.ticks);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(ticks >> (8 * i)));
    bytes.push_back(outcome.captured ? 1 : 0);
    std::uint64_t closest;
    static_assert(sizeof closest == sizeof outcome.closestApproach);
    std::memcpy(&closest, &outcome.closestApproach, sizeof closest);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<unsigned char>(closest >> (8 * i)));
}

std::optional<Pursuit::Engine> engineNamed(const std::string &name)
{
    for (const Pursuit::Engine engine : Engines) {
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
        if (origin(info.id))
            names += " (plugin)";
    }
    return names;
}

void printHelp()
{
    std::printf(
            "Usage: pursuit-digest [--engine NAME] [-j COUNT] [--bytes FILE] [--plugin FILE]\n"
            "       pursuit-digest --list-engines\n"
            "\n"
            "Runs a fixed grid of engagements (seed 2026: 7 tracking coefficients x 4 turn\n"
            "speeds of the sweep, and 3 x 3 starting heights of the envelope at 0.75 and 1.0,\n"
            "200 engagements per cell) and prints the SHA-256 of every engagement's outcome:\n"
            "its ticks (int32), whether it captured (one byte) and its closest approach\n"
            "(IEEE double), little-endian, cells in that order, engagements in order.\n"
            "The line is the same on every engine, thread count, CPU and architecture.\n"
            "\n"
            "  --engine NAME     %s; default the widest this CPU runs\n"
            "  -j, --threads N   worker threads, 1 to 64, default one per core\n"
            "  --bytes FILE      also write the bytes that are hashed to FILE\n"
            "  --list-engines    the engines this build and CPU run, one a line\n"
            "  --plugin FILE     load the laws and targets of this plugin too (may be given\n"
            "                    more than once; those of the directories in %s load\n"
            "                    as well)\n"
            "  -h, --help        this text\n"
            "\n"
            "Laws: %s.\n"
            "Targets: %s.\n",
            engineNames().c_str(), Pursuit::PluginPathVariable,
            registeredNames(Pursuit::laws(), Pursuit::lawOrigin).c_str(),
            registeredNames(Pursuit::targets(), Pursuit::targetOrigin).c_str());
}

// A whole number of threads from 1 to MaxThreads, in digits alone.
std::optional<int> threadCount(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    int count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        count = std::min(count * 10 + (c - '0'), MaxThreads + 1);
    }
    if (count < 1 || count > MaxThreads)
        return std::nullopt;
    return count;
}

void printCannotWrite(const std::string &path, const std::string &reason)
{
    std::fprintf(stderr, "pursuit-digest: --bytes: cannot write %s: %s\n",
                 QuotedText::quoted(path).c_str(), reason.c_str());
}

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
    const std::string withValue = "--plugin=";
    std::string source = Pursuit::PluginPathVariable;
    try {
        Pursuit::loadPluginsFromEnvironment();
        source = "--plugin";
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (argument == "--plugin" && i + 1 < argc)
                Pursuit::loadPlugin(argv[++i]);
            else if (argument.compare(0, withValue.size(), withValue) == 0)
                Pursuit::loadPlugin(argument.substr(withValue.size()));
        }
    } catch (const Pursuit::PluginError &error) {
        std::string line = error.what();
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; },
                        ' ');
        std::fprintf(stderr, "pursuit-digest: %s: %s\n", source.c_str(), line.c_str());
        std::exit(2);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Pursuit::Engine engine = Pursuit::bestEngine();
    int threads = int(std::max(1u, std::thread::hardware_concurrency()));
    std::optional<std::string> bytesPath;
    loadPlugins(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                refuse(option + ": needs a value");
            return argv[++i];
        };
        if (option == "-h" || option == "--help") {
            printHelp();
            return flushStandardOutput("the help") ? 0 : 1;
        } else if (option == "--list-engines") {
            for (const Pursuit::Engine listed : Engines) {
                if (Pursuit::engineSupported(listed))
                    std::printf("%s\n", Pursuit::engineName(listed).c_str());
            }
            return flushStandardOutput("the engines") ? 0 : 1;
        } else if (option == "--engine") {
            const std::string name = value();
            const std::optional<Pursuit::Engine> named = engineNamed(name);
            if (!named)
                refuse("--engine: " + QuotedText::quoted(name) + " is none of " + engineNames());
            if (!Pursuit::engineSupported(*named))
                refuse("--engine: " + QuotedText::quoted(name) + " is not supported on this CPU");
            engine = *named;
        } else if (option == "-j" || option == "--threads") {
            const std::string text = value();
            const std::optional<int> count = threadCount(text);
            if (!count)
                refuse(option + ": " + QuotedText::quoted(text)
                       + " is not a thread count from 1 to " + std::to_string(MaxThreads));
            threads = *count;
        } else if (option == "--bytes") {
            bytesPath = value();
        } else if (option == "--plugin") {
            value(); // loaded already
        } else if (option.compare(0, 9, "--plugin=") != 0) {
            refuse("unknown option " + QuotedText::quoted(option));
        }
    }

    std::optional<BytesFile> bytesFile;
    if (bytesPath) {
        bytesFile.emplace(*bytesPath);
        if (!bytesFile->open()) {
            printCannotWrite(*bytesPath, bytesFile->errorString());
            return 2;
        }
    }

    const std::vector<Pursuit::CellJob> cells = gridCells();
    std::vector<Pursuit::EngagementOutcome> outcomes;
    try {
        outcomes = runGrid(cells, engine, threads);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "pursuit-digest: the grid failed: %s\n", error.what());
        return 1;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(outcomes.size() * 13);
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        appendOutcome(bytes, outcome);

    if (bytesFile && !bytesFile->write(bytes)) {
        printCannotWrite(*bytesPath, bytesFile->errorString());
        return 1;
    }
    Sha256 sha;
    sha.add(bytes.data(), bytes.size());
    std::printf("%s\n", sha.finishHex().c_str());
    return flushStandardOutput("the digest") ? 0 : 1;
}
