#include "sweeprunner.h"

#include "pursuit/engagement.h"
#include "engagementtrial.h"
#include "pursuit/randomsource.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Sweep {

namespace {

// Engagements between two updates of the shared progress counter.
constexpr int ProgressBatch = 64;
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

// SplitMix64's finaliser: spreads every input bit over the whole word.
quint64 mix(quint64 z)
{
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

// What the threads of one run share. Each counter has a cache line of its own.
struct SweepRunner::Shared
{
    Counter nextCell;
    Counter engagementsDone;
    Counter workersLeft;
    std::mutex mutex;
    std::condition_variable finished;
};

SweepRunner::SweepRunner(const SliderAxis &coefficients, const SliderAxis &turnSpeeds,
                         int engagementsPerCell, quint64 seed)
    : m_coefficients(coefficients),
      m_turnSpeeds(turnSpeeds),
      m_engagements(engagementsPerCell),
      m_seed(seed)
{
}

int SweepRunner::defaultThreadCount()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

quint64 SweepRunner::cellSeed(quint64 seed, int coefficientPosition, int turnPosition)
{
    const quint64 cell = (quint64(quint32(coefficientPosition)) << 32) | quint32(turnPosition);
    return mix(mix(seed) + cell);
}

SweepResult SweepRunner::run()
{
    SweepResult result(m_coefficients, m_turnSpeeds, m_engagements, m_seed);
    const int threads = std::clamp(m_threads > 0 ? m_threads : defaultThreadCount(), 1,
                                   result.cellCount());
    Shared shared;
    shared.workersLeft.value = threads;

    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([this, &shared, &result] { work(shared, result); });
    if (m_progress)
        waitReportingProgress(shared, qint64(result.cellCount()) * m_engagements);
    for (std::thread &worker : workers)
        worker.join();
    return result;
}

void SweepRunner::work(Shared &shared, SweepResult &result) const
{
    const int turnCount = m_turnSpeeds.count();
    for (;;) {
        const int index = int(shared.nextCell.value.fetch_add(1, std::memory_order_relaxed));
        if (index >= result.cellCount())
            break;
        result.cell(index) = runCell(index / turnCount, index % turnCount, shared.engagementsDone);
    }
    if (shared.workersLeft.value.fetch_sub(1) == 1) {
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.finished.notify_all();
    }
}

CaptureStatistics SweepRunner::runCell(int coefficientIndex, int turnIndex, Counter &done) const
{
    Pursuit::EngineRandomSource random(cellSeed(m_seed, m_coefficients.position(coefficientIndex),
                                                m_turnSpeeds.position(turnIndex)));
    Pursuit::GuidanceParams params;
    params.coefficient = m_coefficients.value(coefficientIndex);
    params.turnSpeed = m_turnSpeeds.value(turnIndex);
    Pursuit::Engagement engagement(Pursuit::SceneSize(), random, params);

    CaptureStatistics statistics;
    for (int i = 1; i <= m_engagements; ++i) {
        statistics.add(EngagementTrial::run(engagement));
        if (i % ProgressBatch == 0)
            done.value.fetch_add(ProgressBatch, std::memory_order_relaxed);
    }
    done.value.fetch_add(m_engagements % ProgressBatch, std::memory_order_relaxed);
    return statistics;
}

void SweepRunner::waitReportingProgress(Shared &shared, qint64 total) const
{
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        const bool finished = shared.finished.wait_for(
                lock, ProgressInterval, [&shared] { return shared.workersLeft.value.load() == 0; });
        m_progress(shared.engagementsDone.value.load(std::memory_order_relaxed), total);
        if (finished)
            return;
    }
}

} // namespace Sweep
