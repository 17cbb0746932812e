/*
 * Runs one cell's engagements and keeps every outcome in a table whose blocks come from
 * std::malloc. run() allocates the table, then gives runWorkerChunks a factory, so each worker
 * owns an outcome buffer of ChunkEngagements entries. runChunk writes each engagement's row
 * through put() at the column's Place, so either Layout is filled by the same code. The table is
 * handed over by takeBlocks only after a finished run; a stop or an exception frees it.
 */
#include "celloutcomerun.h"

#include "startheights.h"

#include "pursuit/chunkrunner.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace Binding {

// NumPy's "?" is one byte.
static_assert(sizeof(bool) == 1);

const std::array<CellOutcomeRun::Column, CellOutcomeRun::ColumnCount> &CellOutcomeRun::columns()
{
    static const std::array<Column, ColumnCount> list = {{
            {"engagement", "<i8", sizeof(std::int64_t)},
            {"captured", "?", sizeof(bool)},
            {"ticks", "<i8", sizeof(std::int64_t)},
            {"miss_distance", "<f8", sizeof(double)},
            {"target_start_y", "<f8", sizeof(double)},
            {"interceptor_start_y", "<f8", sizeof(double)},
    }};
    return list;
}

std::size_t CellOutcomeRun::bytesPerEngagement()
{
    std::size_t bytes = 0;
    for (const Column &column : columns())
        bytes += column.bytes;
    return bytes;
}

CellOutcomeRun::CellOutcomeRun(const Pursuit::CellJob &job, Pursuit::Engine engine, int threads,
                               Layout layout)
    : m_job(job),
      m_engine(engine),
      m_layout(layout),
      m_threads(threads),
      m_chunkCount((std::int64_t(job.engagements) + ChunkEngagements - 1) / ChunkEngagements)
{
}

// Blocks from std::malloc, whose pages the system gives as the rows are
// written: nothing is filled in twice.
void CellOutcomeRun::allocate()
{
    // At least one row is allocated, so a cell of zero engagements still asks std::malloc for a
    // nonzero size.
    const std::size_t rows = std::size_t(std::max(m_job.engagements, 1));
    const auto block = [](std::size_t bytes) {
        Block memory(static_cast<char *>(std::malloc(bytes)));
        if (!memory)
            throw std::bad_alloc();
        return memory;
    };
    m_blocks.clear();
    if (m_layout == Layout::Records) {
        // The stride is 8 + 1 + 8 + 8 + 8 + 8 = 41 bytes, so the columns start at offsets 0, 8, 9,
        // 17, 25 and 33 within each row.
        const std::size_t stride = bytesPerEngagement();
        m_blocks.push_back(block(rows * stride));
        std::size_t offset = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            m_places[std::size_t(c)] = {m_blocks.front().get() + offset, stride};
            offset += columns()[std::size_t(c)].bytes;
        }
        return;
    }
    for (int c = 0; c < ColumnCount; ++c) {
        // In the Columns layout each column's stride is its own width, so its values lie
        // contiguous.
        const std::size_t bytes = columns()[std::size_t(c)].bytes;
        m_blocks.push_back(block(rows * bytes));
        m_places[std::size_t(c)] = {m_blocks.back().get(), bytes};
    }
}

void CellOutcomeRun::run(const std::atomic<bool> &stop, const Progress &progress)
{
    allocate();
    Pursuit::ChunkRunOptions options;
    options.threads = m_threads;
    options.stop = &stop;
    if (progress) {
        // This forwards the workers' count with the cell's total attached.
        options.progress = [this, &progress](std::int64_t done) {
            progress(done, m_job.engagements);
        };
    }
    const auto makeWork = [this] {
        // Each call of makeWork gives a worker its own outcome buffer, which its chunks reuse, so
        // no two threads write one buffer.
        return [this, outcomes = std::vector<Pursuit::EngagementOutcome>(ChunkEngagements)](
                       std::int64_t chunk) mutable -> std::int64_t {
            return runChunk(chunk, outcomes);
        };
    };
    bool finished = false;
    try {
        finished = Pursuit::runWorkerChunks(m_chunkCount, makeWork, options);
    } catch (...) {
        m_blocks.clear(); // a table that will not be handed over goes at once
        throw;
    }
    // A stopped run leaves rows unwritten, so takeBlocks then hands over no blocks.
    if (!finished)
        m_blocks.clear();
}

// A packed row's values need not be aligned: each is copied in.
template<typename T>
void CellOutcomeRun::put(int column, std::size_t row, T value)
{
    const Place &place = m_places[std::size_t(column)];
    std::memcpy(place.first + row * place.stride, &value, sizeof value);
}

int CellOutcomeRun::runChunk(std::int64_t chunk, std::vector<Pursuit::EngagementOutcome> &outcomes)
{
    const int first = int(chunk * ChunkEngagements);
    // For chunk 3 of a 1000-engagement cell, first is 768 and count is min(256, 232) = 232.
    const int count = std::min(ChunkEngagements, m_job.engagements - first);
    Pursuit::CellJob part = m_job;
    part.firstEngagement = m_job.firstEngagement + first;
    part.engagements = count;
    Pursuit::runCell(part, m_engine, outcomes.data());
    for (int i = 0; i < count; ++i) {
        const Pursuit::EngagementOutcome &outcome = outcomes[std::size_t(i)];
        const std::size_t row = std::size_t(first + i);
        // Starting heights use the engagement's index across the whole job, the same index runCell
        // used for this part.
        const StartHeights::Heights heights =
                StartHeights::of(m_job, std::uint32_t(m_job.firstEngagement + first + i));
        // The engagement column holds the row's index within this cell, from 0, not the job-wide
        // index.
        put(Engagement, row, std::int64_t(row));
        put(Captured, row, bool(outcome.captured));
        put(Ticks, row, std::int64_t(outcome.ticks));
        // A captured engagement has no miss, so its distance is NaN.
        put(MissDistance, row,
            outcome.captured ? std::numeric_limits<double>::quiet_NaN() : outcome.closestApproach);
        put(TargetStartY, row, heights.target);
        put(InterceptorStartY, row, heights.interceptor);
    }
    return count;
}

} // namespace Binding
