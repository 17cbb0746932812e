#ifndef PURSUIT_RUN_SWEEPRUNNER_H
#define PURSUIT_RUN_SWEEPRUNNER_H

#include "pursuit/capturestatistics.h"
#include "pursuit/chunkrunner.h"
#include "pursuit/laneengine.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Pursuit::Run {

// Runs the cells of a grid on a pool of threads (Pursuit::runChunks). Each
// cell's engagements are cut into chunks, and threads take chunks one at a
// time from a shared counter, so that one large cell keeps every core busy
// as well as many small ones. A chunk's engagements run on the chosen engine
// (in SIMD lanes, or one after the other on the scalar path), are reduced in
// engagement order into statistics of their own, and those merge exactly
// into the cell's. Every engagement draws from a stream of its own, keyed by
// the seed, the cell and its index, so a cell's statistics depend neither
// on the number of threads, nor on the chunks, nor on the engine, nor on the
// grid around it.
class SweepRunner
{
public:
    // The job of the cell at an index: its gains, starts and streams.
    using CellJobs = std::function<CellJob(int cellIndex)>;
    // Called on the thread that runs the sweep, a few times a second.
    using ProgressCallback = std::function<void(std::int64_t engagementsDone, std::int64_t engagementsTotal)>;

    // What run() throws when a stop request ended it early.
    struct Stopped : std::runtime_error
    {
        Stopped() : std::runtime_error("the sweep was stopped") {}
    };

    SweepRunner(int cellCount, CellJobs jobs);

    // 0 (the default) runs one thread per core.
    void setThreadCount(int threads) { m_threads = threads; }
    // The best engine of the CPU by default.
    void setEngine(Engine engine) { m_engine = engine; }
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Engagements run and reduced at a time (at least 1); DefaultChunkEngagements by default.
    void setChunkEngagements(int engagements) { m_chunkEngagements = std::max(1, engagements); }
    static constexpr int DefaultChunkEngagements = 1 << 16;
    // Once `*request` is true (set from any thread), the threads take no
    // more chunks and run() throws Stopped after the chunks they are on.
    void setStopRequest(const std::atomic<bool> *request) { m_stopRequest = request; }

    // Every cell's statistics, by cell index. What a worker thread throws
    // (an engine or a law that does not exist, memory running out) stops
    // the others and is thrown again here once all have ended; so does
    // Stopped, on a stop request.
    std::vector<CaptureStatistics> run();

    static int defaultThreadCount() { return defaultChunkThreads(); }

private:
    struct Cell;

    std::int64_t runChunk(Cell &cell, std::int64_t chunk,
                    std::vector<EngagementOutcome> &outcomes) const;

    int m_cellCount;
    CellJobs m_jobs;
    int m_threads = 0;
    Engine m_engine = bestEngine();
    int m_chunkEngagements = DefaultChunkEngagements;
    ProgressCallback m_progress;
    const std::atomic<bool> *m_stopRequest = nullptr;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_SWEEPRUNNER_H
