#ifndef CELLOUTCOMERUN_H
#define CELLOUTCOMERUN_H

#include "pursuit/laneengine.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Binding {

// The engagements of one cell with every outcome kept, where the sweep
// reduces them to statistics: worker threads take short chunks of
// engagements from a shared counter and run each on the chosen engine,
// writing the outcomes and the starting heights at the engagements' places.
// Every engagement draws from its own stream, so nothing depends on the
// threads, the chunks or the engine. A stop request lets the workers end
// after their present chunk.
class CellOutcomeRun
{
public:
    // Engagements a worker runs between two looks at the stop request:
    // short enough that a stop takes well under a second on the scalar engine.
    static constexpr int ChunkEngagements = 1 << 11;

    // `threads` 0 runs one thread per core.
    CellOutcomeRun(const Pursuit::CellJob &job, Pursuit::Engine engine, int threads);
    ~CellOutcomeRun();
    CellOutcomeRun(const CellOutcomeRun &) = delete;
    CellOutcomeRun &operator=(const CellOutcomeRun &) = delete;

    void start();
    void requestStop() { m_stop.store(true); }
    bool finished() const { return m_running.load() == 0; }
    // Waits for the workers; throws again what one of them threw.
    void join();

    std::int64_t done() const { return m_done.load(); }
    std::int64_t total() const { return m_job.engagements; }
    bool stopped() const { return m_stop.load(); }

    const std::vector<Pursuit::EngagementOutcome> &outcomes() const { return m_outcomes; }
    const std::vector<double> &targetStarts() const { return m_targetStarts; }
    const std::vector<double> &interceptorStarts() const { return m_interceptorStarts; }

private:
    void work();
    void runChunk(std::int64_t chunk);
    void placeStarts(int first, int count);

    Pursuit::CellJob m_job;
    Pursuit::Engine m_engine;
    int m_threadCount;
    std::int64_t m_chunkCount;
    std::vector<Pursuit::EngagementOutcome> m_outcomes;
    std::vector<double> m_targetStarts;
    std::vector<double> m_interceptorStarts;
    std::vector<std::thread> m_threads;
    std::atomic<std::int64_t> m_nextChunk{0};
    std::atomic<std::int64_t> m_done{0};
    std::atomic<int> m_running{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_errorMutex;
    std::exception_ptr m_error;
};

} // namespace Binding

#endif // CELLOUTCOMERUN_H
