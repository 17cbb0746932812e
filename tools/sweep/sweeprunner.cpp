#include "sweeprunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Sweep {

namespace {

constexpr auto ProgressInterval = std::chrono::milliseconds(100);
// Engagements of a cell run and reduced at a time.
constexpr int BatchEngagements = 1 << 16;

} // namespace

// What the threads of one run share. Each counter has a cache line of its own.
struct SweepRunner::Shared
{
    Counter nextCell;
    Counter engagementsDone;
    Counter workersLeft;
    qint64 engagementsTotal = 0;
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
    std::vector<CaptureStatistics> cells(static_cast<std::size_t>(m_cellCount));
    if (m_cellCount == 0)
        return cells;
    const int threads =
            std::clamp(m_threads > 0 ? m_threads : defaultThreadCount(), 1, m_cellCount);
    Shared shared;
    shared.workersLeft.value = threads;
    for (int i = 0; i < m_cellCount; ++i)
        shared.engagementsTotal += m_jobs(i).engagements;

    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([this, &shared, &cells] { work(shared, cells); });
    if (m_progress)
        waitReportingProgress(shared);
    for (std::thread &worker : workers)
        worker.join();
    return cells;
}

void SweepRunner::work(Shared &shared, std::vector<CaptureStatistics> &cells) const
{
    std::vector<Pursuit::EngagementOutcome> outcomes; // reused from cell to cell
    for (;;) {
        const int index = int(shared.nextCell.value.fetch_add(1, std::memory_order_relaxed));
        if (index >= m_cellCount)
            break;
        Pursuit::CellJob cell = m_jobs(index);
        CaptureStatistics &statistics = cells[std::size_t(index)];
        // In batches, so that a cell of any size needs a bounded buffer.
        for (int first = 0; first < cell.engagements; first += BatchEngagements) {
            Pursuit::CellJob batch = cell;
            batch.firstEngagement = cell.firstEngagement + first;
            batch.engagements = std::min(BatchEngagements, cell.engagements - first);
            outcomes.resize(std::size_t(batch.engagements));
            Pursuit::runCell(batch, m_engine, outcomes.data());
            for (const Pursuit::EngagementOutcome &outcome : outcomes)
                statistics.add(outcome);
            shared.engagementsDone.value.fetch_add(batch.engagements, std::memory_order_relaxed);
        }
        statistics.finish();
    }
    if (shared.workersLeft.value.fetch_sub(1) == 1) {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.finished.notify_all();
    }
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
