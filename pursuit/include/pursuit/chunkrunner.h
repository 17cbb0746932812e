#ifndef PURSUIT_CHUNKRUNNER_H
#define PURSUIT_CHUNKRUNNER_H

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace Pursuit {

// Runs chunks 0 to chunkCount - 1 of some work on a pool of threads: each
// worker thread takes the next chunk from a shared counter until none are
// left, so that threads that finish early take more. Each chunk runs
// exactly once, on some worker, in no particular order; work that writes
// each chunk's results to places of its own therefore gives the same
// results on any number of threads.
//
// The thread that calls it only waits: it reports progress, if asked, and
// throws again what a worker threw.

// Runs chunk `chunk` and returns what it adds to the progress (the
// engagements or items it did). Called from the worker threads.
using ChunkWork = std::function<std::int64_t(std::int64_t chunk)>;

struct ChunkRunOptions
{
    // Worker threads; 0 runs one per core. Never more than there are chunks.
    int threads = 0;
    // Once `*stop` is true (set from any thread), the workers take no more
    // chunks and end after the ones they are on.
    const std::atomic<bool> *stop = nullptr;
    // Called on the calling thread every progressInterval while the workers
    // run, and once more after they have all ended, with the sum of what
    // the finished chunks returned.
    std::function<void(std::int64_t done)> progress;
    std::chrono::milliseconds progressInterval{100};
};

// One thread per core, at least one.
int defaultChunkThreads();

// Runs the chunks and returns once every worker has ended: true when every
// chunk ran, false when a stop request left some not run. The first
// exception a worker throws stops the others from taking new chunks and is
// thrown again here once all have ended.
bool runChunks(std::int64_t chunkCount, const ChunkWork &work, const ChunkRunOptions &options = {});

// The same, where each worker runs a chunk function of its own, made by
// `makeWork` on the calling thread before the workers start: for buffers
// that a worker reuses from chunk to chunk.
bool runWorkerChunks(std::int64_t chunkCount, const std::function<ChunkWork()> &makeWork,
                     const ChunkRunOptions &options = {});

} // namespace Pursuit

#endif // PURSUIT_CHUNKRUNNER_H
