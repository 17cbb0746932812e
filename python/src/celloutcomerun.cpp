#include "celloutcomerun.h"

#include "startheights.h"

#include "pursuit/plugins.h"

#include <algorithm>
#include <thread>

namespace Binding {

// What the workers of one run share.
struct CellOutcomeRun::Shared
{
    Shared(const std::atomic<bool> &stop, const Progress &progress)
        : stop(stop), progress(progress)
    {
    }

    const std::atomic<bool> &stop;
    const Progress &progress;
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::exception_ptr error;
};

CellOutcomeRun::CellOutcomeRun(const Pursuit::CellJob &job, Pursuit::Engine engine, int threads)
    : m_job(job),
      m_engine(engine),
      m_chunkCount((std::int64_t(job.engagements) + ChunkEngagements - 1) / ChunkEngagements),
      m_outcomes(std::size_t(job.engagements)),
      m_targetStarts(std::size_t(job.engagements)),
      m_interceptorStarts(std::size_t(job.engagements))
{
    const std::int64_t wanted =
            threads > 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
    m_threadCount =
            int(std::clamp<std::int64_t>(wanted, 1, std::max<std::int64_t>(m_chunkCount, 1)));
}

void CellOutcomeRun::run(const std::atomic<bool> &stop, const Progress &progress)
{
    // The workers read the registry: no plugin may load while they run.
    Pursuit::freezePlugins();
    Shared shared(stop, progress);
    std::vector<std::thread> threads;
    for (int i = 0; i < m_threadCount; ++i)
        threads.emplace_back([this, &shared] { work(shared); });
    for (std::thread &thread : threads)
        thread.join();
    if (shared.error)
        std::rethrow_exception(shared.error);
    // The workers' reports may cross; this one comes last.
    if (progress)
        progress(shared.done.load(), m_job.engagements);
}

void CellOutcomeRun::work(Shared &shared)
{
    try {
        for (;;) {
            if (shared.stop.load() || shared.failed.load())
                break;
            const std::int64_t chunk = shared.nextChunk.fetch_add(1);
            if (chunk >= m_chunkCount)
                break;
            const std::int64_t count = runChunk(chunk);
            const std::int64_t done = shared.done.fetch_add(count) + count;
            if (shared.progress)
                shared.progress(done, m_job.engagements);
        }
    } catch (...) {
        const std::lock_guard<std::mutex> lock(shared.errorMutex);
        if (!shared.error)
            shared.error = std::current_exception();
        shared.failed.store(true);
    }
}

int CellOutcomeRun::runChunk(std::int64_t chunk)
{
    const int first = int(chunk * ChunkEngagements);
    const int count = std::min(ChunkEngagements, m_job.engagements - first);
    Pursuit::CellJob part = m_job;
    part.firstEngagement = m_job.firstEngagement + first;
    part.engagements = count;
    Pursuit::runCell(part, m_engine, m_outcomes.data() + first);
    placeStarts(first, count);
    return count;
}

void CellOutcomeRun::placeStarts(int first, int count)
{
    for (int i = first; i < first + count; ++i) {
        const StartHeights::Heights heights =
                StartHeights::of(m_job, std::uint32_t(m_job.firstEngagement + i));
        m_targetStarts[std::size_t(i)] = heights.target;
        m_interceptorStarts[std::size_t(i)] = heights.interceptor;
    }
}

} // namespace Binding
