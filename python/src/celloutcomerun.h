#ifndef CELLOUTCOMERUN_H
#define CELLOUTCOMERUN_H

#include "pursuit/laneengine.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace Binding {

// The engagements of one cell with every outcome kept, where the sweep
// reduces them to statistics: worker threads (Pursuit::runChunks) take
// short chunks of engagements from a shared counter, run each on the chosen
// engine and write its row of the table (the outcome and the starting
// heights) at the engagement's place. Every engagement draws from its own
// stream, so nothing depends on the threads, the chunks or the engine. A
// stop request lets the workers end after their present chunk.
//
// The table is allocated by run() itself, without touching its pages
// beforehand, so that the whole of the work, its memory included, happens
// on the thread that run() is called from, and a stop ends it within a
// chunk however large the cell.
class CellOutcomeRun
{
public:
    // Engagements a worker runs between two looks at the stop request:
    // short enough that a stop takes well under a second on the scalar engine.
    static constexpr int ChunkEngagements = 1 << 8;
    // Called on the thread of run() a few times a second: engagements done, of all.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    // The table's columns, in order: NumPy's name and type for each.
    struct Column
    {
        const char *name;
        const char *format; // NumPy's type string, e.g. "<f8"
        std::size_t bytes;
    };
    enum ColumnIndex {
        Engagement,
        Captured,
        Ticks,
        MissDistance,
        TargetStartY,
        InterceptorStartY,
        ColumnCount
    };
    static const std::array<Column, ColumnCount> &columns();
    // The table's bytes per engagement, all columns together.
    static std::size_t bytesPerEngagement();

    // Columns: a block of memory for each column, as a frame's columns.
    // Records: one block of packed rows, as a NumPy structured array.
    enum class Layout { Columns, Records };

    // A block of the table's memory, from std::malloc.
    struct Free
    {
        void operator()(char *block) const { std::free(block); }
    };
    using Block = std::unique_ptr<char, Free>;

    // `threads` 0 runs one thread per core.
    CellOutcomeRun(const Pursuit::CellJob &job, Pursuit::Engine engine, int threads,
                   Layout layout);

    // Allocates the table and fills it, to the cell's end or until `stop`
    // is set, when the table's memory is freed again; throws again what a
    // worker threw (which stops the others), std::bad_alloc when the
    // memory cannot be had.
    void run(const std::atomic<bool> &stop, const Progress &progress);

    int engagements() const { return m_job.engagements; }
    Layout layout() const { return m_layout; }
    // The filled table's blocks, handed over: one per column in the order
    // of columns(), or the one block of records.
    std::vector<Block> takeBlocks() { return std::move(m_blocks); }

private:
    // Where a column's values go: the first one's address, and the bytes
    // from one to the next.
    struct Place
    {
        char *first = nullptr;
        std::size_t stride = 0;
    };

    void allocate();
    // Runs chunk `chunk` and writes its rows; returns its engagements.
    int runChunk(std::int64_t chunk, std::vector<Pursuit::EngagementOutcome> &outcomes);
    template<typename T>
    void put(int column, std::size_t row, T value);

    Pursuit::CellJob m_job;
    Pursuit::Engine m_engine;
    Layout m_layout;
    int m_threads;
    std::int64_t m_chunkCount;
    std::vector<Block> m_blocks;
    std::array<Place, ColumnCount> m_places;
};

} // namespace Binding

#endif // CELLOUTCOMERUN_H
