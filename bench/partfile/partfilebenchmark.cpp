// The part reader's speed, per CPU second of this process:
//
//   | part | cells | bytes | reads | CPU s | MB per CPU s |
//
// for parts the sweep's own writer writes from cells really run: a wide one
// (about 20,000 cells of a few engagements, short lines) and a deep one (the
// default grid at 1,000 engagements a cell, long capture-time lines). Then
// the time to refuse a file that starts as a part and goes on with nothing but
// empty lines (64 MiB unless --empty-mib says otherwise), and the refusal.
//
// Reading is what the merge does per part: PartFile::readFile on a file in a
// temporary directory, which the page cache holds after the first read.

#include "partfile.h"
#include "sweepresult.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Sweep;
using namespace Tool;

namespace {

qint64 cpuNs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// A gains grid of `gains` x `turnSpeeds` with its cells run, written as its one part.
QByteArray runPart(const GridAxis &gains, const GridAxis &turnSpeeds, int engagements)
{
    SweepResult result(gains, turnSpeeds, engagements, 12345, Matchup());
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    std::vector<Pursuit::CaptureStatistics> statistics = runner.run();
    for (int i = 0; i < result.cellCount(); ++i)
        result.cell(i) = std::move(statistics[std::size_t(i)]);
    return PartFile::write(result, ShardPlan(0, 1), "bench");
}

bool save(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reads the part at `path` again and again for at least `measureMs` of CPU time.
void measureReads(const char *name, const QString &path, qint64 bytes, int cells, int measureMs)
{
    const QByteArray encoded = QFile::encodeName(path);
    int reads = 0;
    const qint64 start = cpuNs();
    qint64 spent = 0;
    do {
        const Checked<PartFile::Part> part = PartFile::readFile(encoded);
        if (!part) {
            std::fprintf(stderr, "partfile-benchmark: %s refused: %s\n", name,
                         part.problem().c_str());
            std::exit(1);
        }
        ++reads;
        spent = cpuNs() - start;
    } while (spent < qint64(measureMs) * 1000000);
    const double seconds = double(spent) / 1e9;
    std::printf("| %s | %d | %lld | %d | %.3f | %.1f |\n", name, cells, static_cast<long long>(bytes),
                reads, seconds, double(bytes) * reads / 1e6 / seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Measures the part reader."));
    parser.addHelpOption();
    const QCommandLineOption measure(QStringLiteral("measure-ms"),
                                     QStringLiteral("CPU time per part (default 2000)."),
                                     QStringLiteral("ms"), QStringLiteral("2000"));
    const QCommandLineOption empty(QStringLiteral("empty-mib"),
                                   QStringLiteral("MiB of empty lines to refuse (default 64)."),
                                   QStringLiteral("count"), QStringLiteral("64"));
    const QCommandLineOption smokeOption(
            QStringLiteral("smoke"),
            QStringLiteral("Measure for moments only, to check that the benchmark works."));
    parser.addOptions({measure, empty, smokeOption});
    parser.process(app);
    const bool smoke = parser.isSet(smokeOption);
    const int measureMs = smoke ? 20 : parser.value(measure).toInt();
    const qint64 emptyBytes = (smoke ? 1 : parser.value(empty).toLongLong()) << 20;
    const int engagementsDivisor = smoke ? 50 : 1;

    QTemporaryDir directory;
    const Pursuit::LawInfo &lead = Matchup::standardLaw();
    struct Case
    {
        const char *name;
        GridAxis gains;
        GridAxis turnSpeeds;
        int engagements;
    };
    const Case cases[] = {
        {"wide", GridAxis::create(Quantities::gain(lead), 0, 200, 1).value(),
         GridAxis::create(Quantities::turnSpeed(), 1, 100, 1).value(), 8},
        {"deep", GridAxis::create(Quantities::gain(lead), 0, 200, 10).value(),
         GridAxis::create(Quantities::turnSpeed(), 5, 100, 5).value(), 1000},
    };
    std::printf("| part | cells | bytes | reads | CPU s | MB per CPU s |\n|---|---|---|---|---|---|\n");
    for (const Case &c : cases) {
        const QByteArray part =
                runPart(c.gains, c.turnSpeeds, std::max(1, c.engagements / engagementsDivisor));
        const QString path = directory.filePath(QString::fromLatin1(c.name));
        if (!save(path, part))
            return 1;
        measureReads(c.name, path, part.size(), c.gains.count() * c.turnSpeeds.count(), measureMs);
    }

    const QString emptyPath = directory.filePath(QStringLiteral("empty-lines"));
    if (!save(emptyPath, "interception-sweep part\n" + QByteArray(emptyBytes, '\n')))
        return 1;
    const qint64 start = cpuNs();
    const Checked<PartFile::Part> emptyRead = PartFile::readFile(QFile::encodeName(emptyPath));
    const double seconds = double(cpuNs() - start) / 1e9;
    std::printf("\n%lld MiB of empty lines: %s in %.3f CPU s (%s)\n",
                static_cast<long long>(emptyBytes >> 20), emptyRead ? "read" : "refused", seconds,
                emptyRead ? "" : emptyRead.problem().c_str());
    return emptyRead ? 1 : 0; // a part of empty lines must never read
}
