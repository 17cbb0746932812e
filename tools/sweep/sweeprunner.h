#ifndef SWEEPRUNNER_H
#define SWEEPRUNNER_H

#include "pursuit/capturestatistics.h"

#include "pursuit/laneengine.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <vector>

namespace Sweep {

using Pursuit::CaptureStatistics;

// Runs the cells of a grid on a pool of threads. Threads take cells one at a
// time from a shared counter; a cell's engagements run on the chosen engine
// (in SIMD lanes, or one after the other on the scalar path) and are reduced
// into the cell's statistics in engagement order. Every engagement draws from
// a stream of its own, keyed by the seed, the cell and its index, so a cell's
// statistics depend neither on the number of threads, nor on the engine, nor
// on the grid around it.
class SweepRunner
{
public:
    // The job of the cell at an index: its gains, starts and streams.
    using CellJobs = std::function<Pursuit::CellJob(int cellIndex)>;
    // Called on the thread that runs the sweep, a few times a second.
    using ProgressCallback = std::function<void(qint64 engagementsDone, qint64 engagementsTotal)>;

    SweepRunner(int cellCount, CellJobs jobs);

    // 0 (the default) runs one thread per core.
    void setThreadCount(int threads) { m_threads = threads; }
    // The best engine of the CPU by default.
    void setEngine(Pursuit::Engine engine) { m_engine = engine; }
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
    // Whether the cells get their miss distances (the default); the
    // benchmark turns them off to measure what they cost.

    // Every cell's statistics, by cell index.
    std::vector<CaptureStatistics> run();

    static int defaultThreadCount();

private:
    struct alignas(64) Counter
    {
        std::atomic<qint64> value{0};
    };
    struct Shared;

    void work(Shared &shared, std::vector<CaptureStatistics> &cells) const;
    void waitReportingProgress(Shared &shared) const;

    int m_cellCount;
    CellJobs m_jobs;
    int m_threads = 0;
    Pursuit::Engine m_engine = Pursuit::bestEngine();
    ProgressCallback m_progress;
};

} // namespace Sweep

#endif // SWEEPRUNNER_H
