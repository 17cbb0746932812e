#include "celloutcomerun.h"

#include "startheights.h"

#include "pursuit/plugins.h"

#include <algorithm>

namespace Binding {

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
    m_threadCount = int(std::clamp<std::int64_t>(wanted, 1, std::max<std::int64_t>(m_chunkCount, 1)));
}

CellOutcomeRun::~CellOutcomeRun()
{
    requestStop();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void CellOutcomeRun::start()
{
    // The workers read the registry: no plugin may load while they run.
    Pursuit::freezePlugins();
    m_running.store(m_threadCount);
    for (int i = 0; i < m_threadCount; ++i)
        m_threads.emplace_back([this] { work(); });
}

void CellOutcomeRun::join()
{
    for (std::thread &thread : m_threads)
        thread.join();
    m_threads.clear();
    if (m_error)
        std::rethrow_exception(m_error);
}

void CellOutcomeRun::work()
{
    try {
        for (;;) {
            const std::int64_t chunk = m_nextChunk.fetch_add(1);
            if (chunk >= m_chunkCount || m_stop.load())
                break;
            runChunk(chunk);
        }
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_errorMutex);
        if (!m_error)
            m_error = std::current_exception();
        m_stop.store(true);
    }
    m_running.fetch_sub(1);
}

void CellOutcomeRun::runChunk(std::int64_t chunk)
{
    const int first = int(chunk * ChunkEngagements);
    const int count = std::min(ChunkEngagements, m_job.engagements - first);
    Pursuit::CellJob part = m_job;
    part.firstEngagement = m_job.firstEngagement + first;
    part.engagements = count;
    Pursuit::runCell(part, m_engine, m_outcomes.data() + first);
    placeStarts(first, count);
    m_done.fetch_add(count);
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
