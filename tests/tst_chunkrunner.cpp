// The pool of threads that the sweep, the digest and the Python module run
// their chunks on: every chunk once on any number of threads, a stop request
// and a worker's failure ending the run early, and the progress it reports.

#include "pursuit/chunkrunner.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using Pursuit::ChunkRunOptions;

namespace {

// How many times each chunk ran; safe to count from any thread.
class ChunkCounts
{
public:
    explicit ChunkCounts(std::int64_t chunks) : m_counts(std::size_t(chunks)) {}

    void count(std::int64_t chunk) { ++m_counts[std::size_t(chunk)]; }
    // Chunks that ran at all, whether each ran at most once, and which did.
    std::int64_t ran() const
    {
        std::int64_t ran = 0;
        for (const std::atomic<int> &count : m_counts)
            ran += count.load() > 0;
        return ran;
    }
    bool noneTwice() const
    {
        for (const std::atomic<int> &count : m_counts) {
            if (count.load() > 1)
                return false;
        }
        return true;
    }
    bool ran(std::int64_t chunk) const { return m_counts[std::size_t(chunk)].load() > 0; }

private:
    std::vector<std::atomic<int>> m_counts;
};

} // namespace

class TestChunkRunner : public QObject
{
    Q_OBJECT

private slots:
    void everyChunkOnce_data();
    void everyChunkOnce();
    void eachWorkerHasItsOwnWork();
    void stopBeforeRun();
    void stopWhileRunning_data();
    void stopWhileRunning();
    void failureThrownAndStopsOthers_data();
    void failureThrownAndStopsOthers();
    void failingProgressStopsWorkers();
};

// Every chunk runs exactly once, whatever the threads (0: one per core;
// more than the chunks), and the progress, reported on the calling thread
// and never going back, ends at the sum of what the chunks returned.
void TestChunkRunner::everyChunkOnce_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<qint64>("chunks");
    QTest::newRow("one thread") << 1 << qint64(500);
    QTest::newRow("two threads") << 2 << qint64(500);
    QTest::newRow("seven threads") << 7 << qint64(500);
    QTest::newRow("one per core") << 0 << qint64(500);
    QTest::newRow("more threads than chunks") << 16 << qint64(3);
    QTest::newRow("one chunk") << 4 << qint64(1);
    QTest::newRow("no chunks") << 4 << qint64(0);
}

void TestChunkRunner::everyChunkOnce()
{
    QFETCH(int, threads);
    QFETCH(qint64, chunks);

    ChunkCounts counts(chunks);
    std::vector<std::int64_t> reports;
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> progressElsewhere{false};
    std::atomic<bool> workOnCaller{false};
    ChunkRunOptions options;
    options.threads = threads;
    options.progressInterval = std::chrono::milliseconds(1);
    options.progress = [&](std::int64_t done) {
        progressElsewhere = progressElsewhere || std::this_thread::get_id() != caller;
        reports.push_back(done);
    };
    const bool finished = Pursuit::runChunks(
            chunks,
            [&](std::int64_t chunk) -> std::int64_t {
                workOnCaller = workOnCaller || std::this_thread::get_id() == caller;
                counts.count(chunk);
                // Some work, so that the threads overlap and progress is seen midway.
                volatile double sink = 0;
                for (int i = 0; i < 20000; ++i)
                    sink = sink + i;
                return chunk + 1;
            },
            options);

    QVERIFY(finished);
    QCOMPARE(counts.ran(), chunks);
    QVERIFY(counts.noneTwice());
    QVERIFY(!workOnCaller);
    QVERIFY(!progressElsewhere);
    QVERIFY(!reports.empty());
    QVERIFY(std::is_sorted(reports.begin(), reports.end()));
    QCOMPARE(reports.back(), chunks * (chunks + 1) / 2);
}

// A worker's own chunk function keeps its state from chunk to chunk: the
// chunks each one saw add up to all of them.
void TestChunkRunner::eachWorkerHasItsOwnWork()
{
    constexpr std::int64_t Chunks = 300;
    std::vector<std::shared_ptr<std::int64_t>> seen;
    ChunkRunOptions options;
    options.threads = 4;
    const bool finished = Pursuit::runWorkerChunks(
            Chunks,
            [&seen] {
                seen.push_back(std::make_shared<std::int64_t>(0));
                return [mine = seen.back()](std::int64_t) -> std::int64_t {
                    ++*mine;
                    return 1;
                };
            },
            options);
    QVERIFY(finished);
    QCOMPARE(int(seen.size()), 4);
    std::int64_t total = 0;
    for (const auto &count : seen)
        total += *count;
    QCOMPARE(total, Chunks);
}

// A stop requested beforehand runs nothing, and says so; the progress still
// ends with what was done.
void TestChunkRunner::stopBeforeRun()
{
    ChunkCounts counts(100);
    const std::atomic<bool> stop{true};
    std::int64_t lastReport = -1;
    ChunkRunOptions options;
    options.threads = 3;
    options.stop = &stop;
    options.progress = [&lastReport](std::int64_t done) { lastReport = done; };
    const bool finished = Pursuit::runChunks(100, [&counts](std::int64_t chunk) -> std::int64_t {
        counts.count(chunk);
        return 1;
    }, options);
    QVERIFY(!finished);
    QCOMPARE(counts.ran(), 0);
    QCOMPARE(lastReport, 0);
}

// A stop requested from inside chunk 10: on one thread nothing after it
// runs; on several, the workers end with the chunks they are on.
void TestChunkRunner::stopWhileRunning_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("four threads") << 4;
}

void TestChunkRunner::stopWhileRunning()
{
    QFETCH(int, threads);

    constexpr std::int64_t Chunks = 100000;
    ChunkCounts counts(Chunks);
    std::atomic<bool> stop{false};
    std::int64_t lastReport = -1;
    ChunkRunOptions options;
    options.threads = threads;
    options.stop = &stop;
    options.progress = [&lastReport](std::int64_t done) { lastReport = done; };
    const bool finished = Pursuit::runChunks(Chunks, [&](std::int64_t chunk) -> std::int64_t {
        counts.count(chunk);
        if (chunk == 10)
            stop = true;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return 1;
    }, options);
    QVERIFY(!finished);
    QVERIFY(counts.ran(10));
    QCOMPARE(lastReport, counts.ran());
    if (threads == 1)
        QCOMPARE(counts.ran(), 11);
    else
        QVERIFY2(counts.ran() < Chunks / 2, std::to_string(counts.ran()).c_str());
}

// Chunks 20 and 21 throw, each with its own number: the first to throw is
// thrown again, as what it was, and the other workers take no more chunks
// after it (each chunk takes a little while, so that they would go on to
// the end otherwise).
void TestChunkRunner::failureThrownAndStopsOthers_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("progress");
    QTest::newRow("one thread") << 1 << false;
    QTest::newRow("four threads") << 4 << false;
    QTest::newRow("four threads, with progress") << 4 << true;
}

void TestChunkRunner::failureThrownAndStopsOthers()
{
    QFETCH(int, threads);
    QFETCH(bool, progress);

    constexpr std::int64_t Chunks = 100000;
    ChunkCounts counts(Chunks);
    int reports = 0;
    ChunkRunOptions options;
    options.threads = threads;
    if (progress)
        options.progress = [&reports](std::int64_t) { ++reports; };
    std::string message;
    try {
        Pursuit::runChunks(Chunks, [&counts](std::int64_t chunk) -> std::int64_t {
            counts.count(chunk);
            if (chunk == 20 || chunk == 21)
                throw std::invalid_argument(std::to_string(chunk));
            std::this_thread::sleep_for(std::chrono::microseconds(20));
            return 1;
        }, options);
        QFAIL("runChunks() returned");
    } catch (const std::invalid_argument &error) {
        message = error.what();
    }
    const std::int64_t thrown = std::stoll(message);
    QVERIFY(thrown == 20 || thrown == 21);
    if (threads == 1)
        QCOMPARE(counts.ran(), 21);
    else
        QVERIFY2(counts.ran() < Chunks / 2, std::to_string(counts.ran()).c_str());
    QCOMPARE(reports > 0, progress);
}

// A progress callback that throws ends the run as a worker's failure would:
// the workers stop, and its exception comes out once they have ended.
void TestChunkRunner::failingProgressStopsWorkers()
{
    constexpr std::int64_t Chunks = 100000;
    ChunkCounts counts(Chunks);
    ChunkRunOptions options;
    options.threads = 2;
    options.progressInterval = std::chrono::milliseconds(1);
    options.progress = [](std::int64_t) { throw std::runtime_error("progress"); };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             Pursuit::runChunks(Chunks, [&counts](std::int64_t chunk) -> std::int64_t {
                                 counts.count(chunk);
                                 std::this_thread::sleep_for(std::chrono::microseconds(20));
                                 return 1;
                             }, options));
    QVERIFY(counts.ran() < Chunks);
}

QTEST_GUILESS_MAIN(TestChunkRunner)
#include "tst_chunkrunner.moc"
