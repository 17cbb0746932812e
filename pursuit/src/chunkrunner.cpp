#include "pursuit/chunkrunner.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Pursuit {

namespace {

// What the workers of one run share. The counters have cache lines of their own.
struct Shared
{
    std::int64_t chunkCount = 0;
    const std::atomic<bool> *stop = nullptr;
    alignas(64) std::atomic<std::int64_t> nextChunk{0};
    alignas(64) std::atomic<std::int64_t> done{0};
    alignas(64) std::atomic<bool> failed{false};
    std::exception_ptr failure; // the first one's, written once by whoever set `failed`
    std::mutex mutex;
    std::condition_variable finished;
    int workersLeft = 0; // under `mutex`

    void fail()
    {
        if (!failed.exchange(true))
            failure = std::current_exception();
    }
};

// Takes chunks until there are none left, a stop is requested or a worker
// has failed; an exception is kept for the calling thread, never let out.
void work(Shared &shared, const ChunkWork &runChunk)
{
    try {
        while (!shared.failed.load(std::memory_order_relaxed)
               && !(shared.stop && shared.stop->load(std::memory_order_relaxed))) {
            const std::int64_t chunk = shared.nextChunk.fetch_add(1, std::memory_order_relaxed);
            if (chunk >= shared.chunkCount)
                break;
            shared.done.fetch_add(runChunk(chunk), std::memory_order_relaxed);
        }
    } catch (...) {
        shared.fail();
    }
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (--shared.workersLeft == 0)
        shared.finished.notify_all();
}

// Reports the progress every interval until the workers have ended, and
// once more after.
void waitReportingProgress(Shared &shared, const ChunkRunOptions &options)
{
    std::unique_lock<std::mutex> lock(shared.mutex);
    for (;;) {
        const bool ended = shared.finished.wait_for(lock, options.progressInterval,
                                                    [&shared] { return shared.workersLeft == 0; });
        options.progress(shared.done.load(std::memory_order_relaxed));
        if (ended)
            return;
    }
}

} // namespace

int defaultChunkThreads()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

bool runChunks(std::int64_t chunkCount, const ChunkWork &work, const ChunkRunOptions &options)
{
    return runWorkerChunks(chunkCount, [&work] { return work; }, options);
}

bool runWorkerChunks(std::int64_t chunkCount, const std::function<ChunkWork()> &makeWork,
                     const ChunkRunOptions &options)
{
    if (chunkCount <= 0) {
        if (options.progress)
            options.progress(0);
        return true;
    }
    Shared shared;
    shared.chunkCount = chunkCount;
    shared.stop = options.stop;
    const int threads = int(std::clamp<std::int64_t>(
            options.threads > 0 ? options.threads : defaultChunkThreads(), 1, chunkCount));
    std::vector<ChunkWork> works;
    works.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i)
        works.push_back(makeWork());

    shared.workersLeft = threads;
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    try {
        for (const ChunkWork &chunkWork : works)
            workers.emplace_back([&shared, &chunkWork] { work(shared, chunkWork); });
        if (options.progress)
            waitReportingProgress(shared, options);
    } catch (...) {
        // A thread that could not start, or the progress callback, failed:
        // the workers that run stop as on a worker's failure.
        shared.fail();
    }
    for (std::thread &worker : workers)
        worker.join();
    if (shared.failure)
        std::rethrow_exception(shared.failure);
    return shared.nextChunk.load() >= chunkCount;
}

} // namespace Pursuit
