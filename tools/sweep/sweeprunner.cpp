#include "sweeprunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Sweep {

namespace {

constexpr auto ProgressInterval = std::chrono::milliseconds(100);

} // namespace

// One cell's statistics as its chunks come in, in whatever order they finish.
struct SweepRunner::Cell
{
    Pursuit::CellJob job;
    qint64 firstChunk = 0; // among all the cells' chunks
    std::mutex mutex;
    CaptureStatistics statistics;
    qint64 chunksLeft = 0;
};

// What the threads of one run share. Each counter has a cache line of its own.
struct SweepRunner::Shared
{
    std::unique_ptr<Cell[]> cells;
    qint64 chunkCount = 0;
    Counter nextChunk;
    Counter engagementsDone;
    Counter workersLeft;
    qint64 engagementsTotal = 0;
    std::atomic<bool> failed{false};
    std::exception_ptr failure; // the first worker's, written once `failed` is set
    std::mutex mutex;
    std::condition_variable finished;
};

SweepRunner::SweepRunner(int cellCount, CellJobs jobs)
    : m_cellCount(cellCount), m_jobs(std::move(jobs))
{
}

int SweepRunner::defaultThreadCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<CaptureStatistics> SweepRunner::run()
{
    std::vector<CaptureStatistics> statistics(static_cast<std::size_t>(m_cellCount));
    if (m_cellCount == 0)
        return statistics;
    Shared shared;
    shared.cells = std::make_unique<Cell[]>(std::size_t(m_cellCount));
    for (int i = 0; i < m_cellCount; ++i) {
        Cell &cell = shared.cells[std::size_t(i)];
        cell.job = m_jobs(i);
        // A cell without engagements still has one (empty) chunk, which finishes it.
        cell.chunksLeft =
                std::max<qint64>(1, (qint64(cell.job.engagements) + m_chunkEngagements - 1)
                                            / m_chunkEngagements);
        cell.firstChunk = shared.chunkCount;
        shared.chunkCount += cell.chunksLeft;
        shared.engagementsTotal += cell.job.engagements;
    }
    const int threads = int(std::clamp<qint64>(m_threads > 0 ? m_threads : defaultThreadCount(),
                                               1, shared.chunkCount));
    shared.workersLeft.value = threads;

    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([this, &shared] { work(shared); });
    if (m_progress)
        waitReportingProgress(shared);
    for (std::thread &worker : workers)
        worker.join();
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    for (int i = 0; i < m_cellCount; ++i)
        statistics[std::size_t(i)] = std::move(shared.cells[std::size_t(i)].statistics);
    return statistics;
}

// Takes chunks until there are none left or a thread has failed; a failure
// is kept for run() to throw, never let out of the thread.
void SweepRunner::work(Shared &shared) const
{
    try {
        std::vector<Pursuit::EngagementOutcome> outcomes; // reused from chunk to chunk
        while (!shared.failed.load(std::memory_order_relaxed)) {
            const qint64 chunk = shared.nextChunk.value.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= shared.chunkCount)
                break;
            if (stopRequested())
                throw Stopped();
            // The last cell whose first chunk is at or before this one.
            const Cell *cells = shared.cells.get();
            const Cell *cell = std::upper_bound(cells, cells + m_cellCount, chunk,
                                                [](qint64 value, const Cell &c) {
                                                    return value < c.firstChunk;
                                                })
                    - 1;
            const int index = int(cell - cells);
            runChunk(shared, index, chunk - cell->firstChunk, outcomes);
        }
    } catch (...) {
        if (!shared.failed.exchange(true))
            shared.failure = std::current_exception();
    }
    if (shared.workersLeft.value.fetch_sub(1) == 1) {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.finished.notify_all();
    }
}

// Runs chunk `chunk` of the cell, reduces it in engagement order and merges
// it into the cell; the thread that merges a cell's last chunk finishes it.
void SweepRunner::runChunk(Shared &shared, int cellIndex, qint64 chunk,
                           std::vector<Pursuit::EngagementOutcome> &outcomes) const
{
    Cell &cell = shared.cells[std::size_t(cellIndex)];
    const qint64 first = chunk * m_chunkEngagements;
    Pursuit::CellJob part = cell.job;
    part.firstEngagement = cell.job.firstEngagement + int(first);
    part.engagements = int(std::min<qint64>(m_chunkEngagements, cell.job.engagements - first));
    outcomes.resize(std::size_t(part.engagements));
    Pursuit::runCell(part, m_engine, outcomes.data());
    CaptureStatistics statistics(first);
    for (const Pursuit::EngagementOutcome &outcome : outcomes)
        statistics.add(outcome);
    shared.engagementsDone.value.fetch_add(part.engagements, std::memory_order_relaxed);

    bool last = false;
    {
        const std::lock_guard<std::mutex> lock(cell.mutex);
        cell.statistics.merge(std::move(statistics));
        last = --cell.chunksLeft == 0;
    }
    if (last)
        cell.statistics.finish();
}

bool SweepRunner::stopRequested() const
{
    return m_stopRequest && m_stopRequest->load(std::memory_order_relaxed);
}

void SweepRunner::waitReportingProgress(Shared &shared) const
{
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        const bool finished = shared.finished.wait_for(
                lock, ProgressInterval, [&shared] { return shared.workersLeft.value.load() == 0; });
        m_progress(shared.engagementsDone.value.load(std::memory_order_relaxed),
                   shared.engagementsTotal);
        if (finished)
            return;
    }
}

} // namespace Sweep
