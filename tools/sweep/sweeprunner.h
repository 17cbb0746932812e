#ifndef SWEEPRUNNER_H
#define SWEEPRUNNER_H

#include "sweepresult.h"

#include <atomic>
#include <functional>

namespace Sweep {

// Runs every cell of the grid on a pool of threads. Threads take cells one at
// a time from a shared counter and store each cell's statistics at its index.
// Each cell draws from its own generator, seeded from the sweep's seed and
// the cell's slider positions, so a cell's result depends neither on the
// number of threads nor on the shape of the grid around it.
class SweepRunner
{
public:
    // Called on the thread that runs the sweep, a few times a second.
    using ProgressCallback = std::function<void(qint64 engagementsDone, qint64 engagementsTotal)>;

    SweepRunner(const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                int engagementsPerCell, quint64 seed);

    // 0 (the default) runs one thread per core.
    void setThreadCount(int threads) { m_threads = threads; }
    void setProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }

    SweepResult run();

    static int defaultThreadCount();
    static quint64 cellSeed(quint64 seed, int coefficientPosition, int turnPosition);

private:
    struct alignas(64) Counter
    {
        std::atomic<qint64> value{0};
    };
    struct Shared;

    void work(Shared &shared, SweepResult &result) const;
    CaptureStatistics runCell(int coefficientIndex, int turnIndex, Counter &done) const;
    void waitReportingProgress(Shared &shared, qint64 total) const;

    SliderAxis m_coefficients;
    SliderAxis m_turnSpeeds;
    int m_engagements;
    quint64 m_seed;
    int m_threads = 0;
    ProgressCallback m_progress;
};

} // namespace Sweep

#endif // SWEEPRUNNER_H
