#ifndef CELLOUTCOMERUN_H
#define CELLOUTCOMERUN_H

#include "pursuit/laneengine.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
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
    static constexpr int ChunkEngagements = 1 << 8;
    // Called from the workers after each chunk: engagements done, of all.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    // `threads` 0 runs one thread per core.
    CellOutcomeRun(const Pursuit::CellJob &job, Pursuit::Engine engine, int threads);

    // Runs the cell to its end, or until `stop` is set; throws again what a
    // worker threw (which stops the others).
    void run(const std::atomic<bool> &stop, const Progress &progress);

    const std::vector<Pursuit::EngagementOutcome> &outcomes() const { return m_outcomes; }
    const std::vector<double> &targetStarts() const { return m_targetStarts; }
    const std::vector<double> &interceptorStarts() const { return m_interceptorStarts; }

private:
    struct Shared;

    void work(Shared &shared);
    // Runs chunk `chunk`; returns its engagements.
    int runChunk(std::int64_t chunk);
    void placeStarts(int first, int count);

    Pursuit::CellJob m_job;
    Pursuit::Engine m_engine;
    int m_threadCount;
    std::int64_t m_chunkCount;
    std::vector<Pursuit::EngagementOutcome> m_outcomes;
    std::vector<double> m_targetStarts;
    std::vector<double> m_interceptorStarts;
};

} // namespace Binding

#endif // CELLOUTCOMERUN_H
