#include "pursuit/run/sweeprunner.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace Pursuit::Run {

// One cell's statistics as its chunks come in, in whatever order they finish.
struct SweepRunner::Cell
{
    CellJob job;
    std::int64_t firstChunk = 0; // among all the cells' chunks
    std::mutex mutex;
    CaptureStatistics statistics;
    std::int64_t chunksLeft = 0;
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
    std::int64_t chunkCount = 0;
    std::int64_t engagementsTotal = 0;
    for (int i = 0; i < m_cellCount; ++i) {
        Cell &cell = cells[std::size_t(i)];
        cell.job = m_jobs(i);
        // A cell without engagements still has one (empty) chunk, which finishes it.
        cell.chunksLeft =
                std::max<std::int64_t>(1, (std::int64_t(cell.job.engagements) + m_chunkEngagements - 1)
                                            / m_chunkEngagements);
        cell.firstChunk = chunkCount;
        chunkCount += cell.chunksLeft;
        engagementsTotal += cell.job.engagements;
    }

    ChunkRunOptions options;
    options.threads = m_threads;
    options.stop = m_stopRequest;
    if (m_progress) {
        options.progress = [this, engagementsTotal](std::int64_t done) {
            m_progress(done, engagementsTotal);
        };
    }
    Cell *const first = cells.get();
    Cell *const end = first + m_cellCount;
    const bool finished = runWorkerChunks(
            chunkCount,
            [this, first, end] {
                // The outcomes of a chunk, reused from chunk to chunk.
                return [this, first, end, outcomes = std::vector<EngagementOutcome>()](
                               std::int64_t chunk) mutable -> std::int64_t {
                    // The last cell whose first chunk is at or before this one.
                    Cell *cell = std::upper_bound(first, end, chunk,
                                                  [](std::int64_t value, const Cell &c) {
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
std::int64_t SweepRunner::runChunk(Cell &cell, std::int64_t chunk,
                           std::vector<EngagementOutcome> &outcomes) const
{
    const std::int64_t first = chunk * m_chunkEngagements;
    CellJob part = cell.job;
    part.firstEngagement = cell.job.firstEngagement + int(first);
    part.engagements = int(std::min<std::int64_t>(m_chunkEngagements, cell.job.engagements - first));
    outcomes.resize(std::size_t(part.engagements));
    runCell(part, m_engine, outcomes.data());
    CaptureStatistics statistics(first);
    for (const EngagementOutcome &outcome : outcomes)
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

} // namespace Pursuit::Run
