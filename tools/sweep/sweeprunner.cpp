#include "sweeprunner.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace Sweep {

// One cell's statistics as its chunks come in, in whatever order they finish.
struct SweepRunner::Cell
{
    Pursuit::CellJob job;
    qint64 firstChunk = 0; // among all the cells' chunks
    std::mutex mutex;
    CaptureStatistics statistics;
    qint64 chunksLeft = 0;
};

SweepRunner::SweepRunner(int cellCount, CellJobs jobs)
    : m_cellCount(cellCount), m_jobs(std::move(jobs))
{
}

std::vector<CaptureStatistics> SweepRunner::run()
{
    std::vector<CaptureStatistics> statistics(static_cast<std::size_t>(m_cellCount));
    if (m_cellCount == 0)
        return statistics;
    const auto cells = std::make_unique<Cell[]>(std::size_t(m_cellCount));
    qint64 chunkCount = 0;
    qint64 engagementsTotal = 0;
    for (int i = 0; i < m_cellCount; ++i) {
        Cell &cell = cells[std::size_t(i)];
        cell.job = m_jobs(i);
        // A cell without engagements still has one (empty) chunk, which finishes it.
        cell.chunksLeft =
                std::max<qint64>(1, (qint64(cell.job.engagements) + m_chunkEngagements - 1)
                                            / m_chunkEngagements);
        cell.firstChunk = chunkCount;
        chunkCount += cell.chunksLeft;
        engagementsTotal += cell.job.engagements;
    }

    Pursuit::ChunkRunOptions options;
    options.threads = m_threads;
    options.stop = m_stopRequest;
    if (m_progress) {
        options.progress = [this, engagementsTotal](std::int64_t done) {
            m_progress(done, engagementsTotal);
        };
    }
    Cell *const first = cells.get();
    Cell *const end = first + m_cellCount;
    const bool finished = Pursuit::runWorkerChunks(
            chunkCount,
            [this, first, end] {
                // The outcomes of a chunk, reused from chunk to chunk.
                return [this, first, end, outcomes = std::vector<Pursuit::EngagementOutcome>()](
                               std::int64_t chunk) mutable -> std::int64_t {
                    // The last cell whose first chunk is at or before this one.
                    Cell *cell = std::upper_bound(first, end, chunk,
                                                  [](qint64 value, const Cell &c) {
                                                      return value < c.firstChunk;
                                                  })
                            - 1;
                    return runChunk(*cell, chunk - cell->firstChunk, outcomes);
                };
            },
            options);
    if (!finished)
        throw Stopped();
    for (int i = 0; i < m_cellCount; ++i)
        statistics[std::size_t(i)] = std::move(cells[std::size_t(i)].statistics);
    return statistics;
}

// Runs chunk `chunk` of the cell, reduces it in engagement order and merges
// it into the cell; the thread that merges a cell's last chunk finishes it.
// Returns the chunk's engagements.
qint64 SweepRunner::runChunk(Cell &cell, qint64 chunk,
                           std::vector<Pursuit::EngagementOutcome> &outcomes) const
{
    const qint64 first = chunk * m_chunkEngagements;
    Pursuit::CellJob part = cell.job;
    part.firstEngagement = cell.job.firstEngagement + int(first);
    part.engagements = int(std::min<qint64>(m_chunkEngagements, cell.job.engagements - first));
    outcomes.resize(std::size_t(part.engagements));
    Pursuit::runCell(part, m_engine, outcomes.data());
    CaptureStatistics statistics(first);
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        statistics.add(outcome);

    bool last = false;
    {
        const std::lock_guard<std::mutex> lock(cell.mutex);
        cell.statistics.merge(std::move(statistics));
        last = --cell.chunksLeft == 0;
    }
    if (last)
        cell.statistics.finish();
    return part.engagements;
}

} // namespace Sweep
