#ifndef SWEEPRUNNER_H
#define SWEEPRUNNER_H

#include "pursuit/capturestatistics.h"
#include "pursuit/chunkrunner.h"
#include "pursuit/laneengine.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Sweep {

using Pursuit::CaptureStatistics;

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
    using CellJobs = std::function<Pursuit::CellJob(int cellIndex)>;
    // Called on the thread that runs the sweep, a few times a second.
    using ProgressCallback = std::function<void(qint64 engagementsDone, qint64 engagementsTotal)>;

    // What run() throws when a stop request ended it early.
    struct Stopped : std::runtime_error
    {
        Stopped() : std::runtime_error("the sweep was stopped") {}
    };

    SweepRunner(int cellCount, CellJobs jobs);

    // 0 (the default) runs one thread per core.
    void setThreadCount(int threads) { m_threads = threads; }
    // The best engine of the CPU by default.
    void setEngine(Pursuit::Engine engine) { m_engine = engine; }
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

    static int defaultThreadCount() { return Pursuit::defaultChunkThreads(); }

private:
    struct Cell;

    qint64 runChunk(Cell &cell, qint64 chunk,
                    std::vector<Pursuit::EngagementOutcome> &outcomes) const;

    int m_cellCount;
    CellJobs m_jobs;
    int m_threads = 0;
    Pursuit::Engine m_engine = Pursuit::bestEngine();
    int m_chunkEngagements = DefaultChunkEngagements;
    ProgressCallback m_progress;
    const std::atomic<bool> *m_stopRequest = nullptr;
};

} // namespace Sweep

#endif // SWEEPRUNNER_H
