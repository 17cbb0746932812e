// The interception-sweep program as a user runs it: exit statuses and
// one-line errors, the CSV and the PNG it writes, the seed it prints, and
// files written whole or not at all.

#include "comparisonpainter.h"
#include "heatmappainter.h"
#include "programrun.h"
#include "sweepcommand.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Sweep;
using namespace Tool;

namespace {

using Run = ProgramRun;

// A small grid: 3 coefficients x 3 turn speeds.
const QStringList SmallGrid{"-c", "0.50:0.70:0.10", "-t", "1.0:3.0:1.0", "-n", "30"};

Run sweep(const QStringList &arguments, const QString &workingDirectory = QString(),
          const QString &standardOutputFile = QString())
{
    return ProgramRun::start(QStringLiteral(SWEEP_EXECUTABLE), arguments, workingDirectory,
                             standardOutputFile);
}

// The sweep with `arguments` and then `last`, the bytes as they are: QProcess
// passes arguments as text, so a shell's printf makes this one from octal
// escapes.
Run sweepEndingWithBytes(const QStringList &arguments, const QByteArray &last,
                         const QString &workingDirectory)
{
    QString octal;
    for (const char byte : last)
        octal += QStringLiteral("\\%1").arg(uint(uchar(byte)), 3, 8, QLatin1Char('0'));
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{"-c", "exec \"$0\" \"$@\" \"$(printf '" + octal + "')\"",
                              QStringLiteral(SWEEP_EXECUTABLE)}
                          + arguments);
    return ProgramRun::finish(process);
}

// The lines of standard error but the seed's.
QByteArrayList errorLines(const QByteArray &err)
{
    QByteArrayList lines;
    for (const QByteArray &line : err.split('\n')) {
        if (!line.isEmpty() && !line.startsWith("interception-sweep: seed "))
            lines.append(line);
    }
    return lines;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What `path` itself is (S_IFREG, S_IFIFO, S_IFCHR, ...), 0 when nothing.
mode_t fileType(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT
                                                                      : 0;
}

// The names in `directory` as bytes, sorted (QDir leaves out names that are
// not UTF-8).
QByteArrayList entryBytes(const QString &directory)
{
    QByteArrayList names;
    DIR *stream = ::opendir(QFile::encodeName(directory).constData());
    if (!stream)
        return names;
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

// A new FIFO at `path` and its read end, opened without waiting for a writer
// and with room for all that a small sweep writes, so that the writer never
// waits for the test either. -1 on failure.
int makeFifo(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkfifo(name.constData(), 0600) != 0)
        return -1;
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader >= 0)
        ::fcntl(reader, F_SETPIPE_SZ, 1 << 20);
    return reader;
}

// All that the writers have left in a FIFO; closes its read end.
QByteArray drain(int reader)
{
    QByteArray bytes;
    char buffer[65536];
    ssize_t size;
    while ((size = ::read(reader, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, size);
    ::close(reader);
    return bytes;
}

} // namespace

class TestSweepCommand : public QObject
{
    Q_OBJECT

private slots:
    void badInput_data();
    void badInput();
    void help();
    void fullStandardOutput_data();
    void fullStandardOutput();
    void seedDrawnOnlyWhenNotGiven_data();
    void seedDrawnOnlyWhenNotGiven();
    void csvHoldsTheGrid();
    void csvOverAParameter();
    void comparisonWithAParameterFixed();
    void heatmapFile();
    void seedPrintedAndRepeatable();
    void progressBarOnTerminal();
    void nothingWrittenOnError();
    void nonRegularTargetsWrittenInPlace();
    void standardOutputByName_data();
    void standardOutputByName();
    void standardOutputFileKept_data();
    void standardOutputFileKept();
    void outputCornerCases();
    void sameFileRefused_data();
    void sameFileRefused();
    void fileNameBytesKept_data();
    void fileNameBytesKept();
    void workerFailureIsOneLine();
};

void TestSweepCommand::badInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("named");

    QTest::newRow("unknown option") << QStringList{"--speed", "3"} << QByteArray("'--speed'");
    QTest::newRow("reversed range") << QStringList{"-c", "1.00:0.50:0.10"}
                                    << QByteArray("--coefficients: range 1.00:0.50 is reversed");
    QTest::newRow("off the slider grid") << QStringList{"-t", "0.05"}
                                         << QByteArray("--turn-speeds: '0.05'");
    QTest::newRow("step 0") << QStringList{"-t", "1:2:0"} << QByteArray("--turn-speeds: step '0'");
    QTest::newRow("no engagements") << QStringList{"-n", "0"} << QByteArray("--engagements: '0'");
    // Refused before the run starts: no seed line, no output.
    QTest::newRow("unknown law") << QStringList{"--law", "lqr", "-o", "out.csv"}
                                 << QByteArray("--law: 'lqr'");
    QTest::newRow("unknown target") << QStringList{"--compare", "--target", "zigzag"}
                                    << QByteArray("--target: 'zigzag'");
    QTest::newRow("bad target parameter")
            << QStringList{"--target", "weave:amplitude=51", "--heatmap", "map.png"}
            << QByteArray("--target: weave's amplitude '51'");
    QTest::newRow("unwritable CSV") << QStringList{"-o", "/nonexistent/dir/out.csv"}
                                    << QByteArray("--output: cannot write '/nonexistent/dir/out.csv'");
    QTest::newRow("heatmap to standard output") << QStringList{"-n", "1", "--heatmap", "-"}
                                                << QByteArray("--heatmap: '-' would be standard");
    QTest::newRow("CSV name too long for the file system")
            << QStringList{"-n", "1", "-o", QString(300, 'a')}
            << QByteArray("--output: cannot write '" + QByteArray(60, 'a')
                          + "\xe2\x80\xa6' (300 characters): File name too long");
    QTest::newRow("heatmap name too long for the file system")
            << QStringList{"-n", "1", "--heatmap", QString(300, 'b') + ".png"}
            << QByteArray("--heatmap: cannot write '" + QByteArray(60, 'b')
                          + "\xe2\x80\xa6' (304 characters): File name too long");
    QTest::newRow("newline in a file name")
            << QStringList{"-o", "/nonexistent/a\nb.csv"}
            << QByteArray("--output: cannot write '/nonexistent/a\\nb.csv'");
    QTest::newRow("unwritable heatmap") << QStringList{"--heatmap", "/nonexistent/dir/map.png"}
                                        << QByteArray("--heatmap: cannot write");
    QStringList manyTargets{"--compare", "--law", "lead", "--heatmap", "map.png"};
    for (int i = 0; i <= ComparisonPainter::maxPanels(); ++i) {
        manyTargets << "--target"
                    << QStringLiteral("weave:amplitude=%1,period=%2").arg(1 + i % 50).arg(10 + i / 50);
    }
    QTest::newRow("comparison too large for a picture")
            << manyTargets
            << QStringLiteral("--heatmap: a comparison's picture holds at most %1 targets")
                       .arg(ComparisonPainter::maxPanels())
                       .toUtf8();
}

void TestSweepCommand::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, named);

    QTemporaryDir dir;
    const Run run = sweep(arguments, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY2(run.err.startsWith("interception-sweep: ") && run.err.endsWith('\n')
                     && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY2(run.err.contains(named), run.err.constData());
}

void TestSweepCommand::help()
{
    const Run run = sweep({"--help"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains("--coefficients"));
    QVERIFY(run.err.isEmpty());
}

// Standard output on a full disk: exit 1 and one line saying what was lost.
void TestSweepCommand::fullStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("named");

    QTest::newRow("help") << QStringList{"--help"}
                          << QByteArray("cannot write the help to standard output: ");
    QTest::newRow("CSV") << SmallGrid << QByteArray("cannot write the CSV to standard output: ");
}

void TestSweepCommand::fullStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, named);

    const Run run = sweep(arguments, QString(), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    const QByteArrayList errors = errorLines(run.err);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(named + "No space left on device"), run.err.constData());
}

// The system's entropy is read only for a sweep without --seed, and the seed
// drawn is the one the sweep runs with.
void TestSweepCommand::seedDrawnOnlyWhenNotGiven_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("draws");

    QTest::newRow("given") << QStringList{"--seed", "1234"} << 0;
    QTest::newRow("given as 0") << QStringList{"-s", "0"} << 0;
    QTest::newRow("absent") << QStringList{} << 1;
}

void TestSweepCommand::seedDrawnOnlyWhenNotGiven()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, draws);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int drawn = 0;
    SweepCommand command([&drawn] {
        ++drawn;
        return quint64(1234);
    });
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    QCOMPARE(command.run(QStringList{"interception-sweep", "-o", csv} + SmallGrid + arguments), 0);
    QCOMPARE(drawn, draws);
    const QString seed = arguments.isEmpty() ? QStringLiteral("1234") : arguments.last();
    QCOMPARE(readFile(csv), sweep(SmallGrid + QStringList{"--seed", seed}).out);
}

void TestSweepCommand::csvHoldsTheGrid()
{
    const Run run = sweep(SmallGrid + QStringList{"--seed", "11", "-j", "2"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 1 + 9 + 1); // header, 9 cells, nothing after the last newline
    QCOMPARE(lines.first(), QByteArray("coefficient,turn_speed,engagements,captured,capture_rate,"
                                       "mean_ticks,median_ticks,p90_ticks,mean_seconds,"
                                       "median_seconds,p90_seconds,capture_rate_low,"
                                       "capture_rate_high,miss_mean,miss_median,miss_p90,"
                                       "first_escape"));
    QVERIFY(lines.last().isEmpty());

    const QByteArrayList coefficients{"0.50", "0.60", "0.70"};
    const QByteArrayList turns{"1.0", "2.0", "3.0"};
    for (int i = 0; i < 9; ++i) {
        const QList<QByteArray> fields = lines.at(1 + i).split(',');
        QCOMPARE(fields.size(), 17);
        QCOMPARE(fields.at(0), coefficients.at(i / 3));
        QCOMPARE(fields.at(1), turns.at(i % 3));
        QCOMPARE(fields.at(2), QByteArray("30"));
        const int captured = fields.at(3).toInt();
        QVERIFY(captured >= 0 && captured <= 30);
        QCOMPARE(fields.at(4), QByteArray::number(captured / 30.0, 'f', 4));
        for (int f = 5; f < 11; ++f)
            QCOMPARE(fields.at(f).isEmpty(), captured == 0);
        if (captured == 0)
            continue;
        const double median = fields.at(6).toDouble();
        const double p90 = fields.at(7).toDouble();
        // A capture takes at least one tick and ends before P's wrap-around.
        QVERIFY(median >= 1 && median <= p90 && p90 < 616);
        QCOMPARE(fields.at(9), QByteArray::number(median * 0.02, 'f', 4));
        QCOMPARE(fields.at(10), QByteArray::number(p90 * 0.02, 'f', 4));
    }
}

// A sweep over the capture radius: a column of its own after the turn speed,
// innermost. Every radius runs on the same draws, so an engagement captured
// within a radius is captured within any larger one, and the radius at its
// default gives the row a sweep without the axis gives.
void TestSweepCommand::csvOverAParameter()
{
    const QStringList grid{"-c", "0.75", "-t", "1:3:1", "-n", "200", "--seed", "11"};
    const Run run = sweep(grid + QStringList{"--axis", "capture_radius=5:15:5"});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 1 + 9 + 1);
    QVERIFY(lines.first().startsWith("coefficient,turn_speed,capture_radius,engagements,"));
    const Run plain = sweep(grid);
    QCOMPARE(plain.exitCode, 0);
    const QList<QByteArray> plainLines = plain.out.split('\n');

    const QByteArrayList radii{"5.0", "10.0", "15.0"};
    const QByteArrayList turns{"1.0", "2.0", "3.0"};
    int grown = 0;
    for (int t = 0; t < 3; ++t) {
        int previous = -1;
        for (int r = 0; r < 3; ++r) {
            QList<QByteArray> fields = lines.at(1 + t * 3 + r).split(',');
            QCOMPARE(fields.size(), 18);
            QCOMPARE(fields.at(0), QByteArray("0.75"));
            QCOMPARE(fields.at(1), turns.at(t));
            QCOMPARE(fields.at(2), radii.at(r));
            const int captured = fields.at(4).toInt();
            QVERIFY2(captured >= previous, lines.at(1 + t * 3 + r).constData());
            grown += previous >= 0 && captured > previous;
            previous = captured;
            if (r == 1) { // the default radius
                fields.removeAt(2);
                QCOMPARE(fields.join(','), plainLines.at(1 + t));
            }
        }
    }
    QVERIFY(grown > 0);
}

// A parameter fixed beside --compare holds in every cell: a capture radius
// of 40 captures at least what 10 does on the same draws, at every gain and
// so for the best one where it is chosen, and more somewhere; the comments
// and the report name it.
void TestSweepCommand::comparisonWithAParameterFixed()
{
    const QStringList comparison{"--compare", "--law", "lead,pn", "--target", "drift,weave",
                                 "-t", "1:3:1", "-n", "100", "--seed", "11"};
    const Run plain = sweep(comparison);
    const Run wide = sweep(comparison + QStringList{"--axis", "capture_radius=40"});
    QCOMPARE(plain.exitCode, 0);
    QCOMPARE(wide.exitCode, 0);
    QVERIFY2(wide.out.startsWith("# interception-sweep --compare at capture radius 40.0 scene "
                                 "units: the best gain chosen on one set of 100 "),
             wide.out.constData());
    QVERIFY2(wide.err.contains("\ninterception-sweep: at capture radius 40.0 scene units; the "
                               "best gain chosen on one set of 100 "),
             wide.err.constData());
    const QList<QByteArray> plainLines = plain.out.trimmed().split('\n');
    const QList<QByteArray> wideLines = wide.out.trimmed().split('\n');
    QCOMPARE(wideLines.size(), 2 + 1 + 2 * 2 * 3);
    QCOMPARE(wideLines.size(), plainLines.size());
    int grown = 0;
    for (qsizetype row = 3; row < wideLines.size(); ++row) {
        const QList<QByteArray> before = plainLines.at(row).split(',');
        const QList<QByteArray> after = wideLines.at(row).split(',');
        QCOMPARE(after.mid(0, 3), before.mid(0, 3)); // law, target, turn speed
        const int selectionBefore = before.at(5).toInt();
        const int selectionAfter = after.at(5).toInt();
        QVERIFY2(selectionAfter >= selectionBefore, wideLines.at(row).constData());
        grown += selectionAfter > selectionBefore;
    }
    QVERIFY(grown > 0);
}

void TestSweepCommand::heatmapFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString metric : {"capture-rate", "median-time"}) {
        const Run run = sweep(SmallGrid + QStringList{"-o", "grid.csv", "--heatmap", "map.png",
                                                      "--heatmap-metric", metric},
                              dir.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readFile(dir.filePath("grid.csv")).count('\n'), 10);
        const QImage image(dir.filePath("map.png"), "PNG");
        QCOMPARE(image.size(), QSize(HeatmapPainter::Width, HeatmapPainter::Height));
    }
}

// A seed drawn from the system is printed; given back, it repeats the run.
// Standard error is a pipe here: it gets the seed and no progress bar.
void TestSweepCommand::seedPrintedAndRepeatable()
{
    const Run drawn = sweep(SmallGrid);
    QCOMPARE(drawn.exitCode, 0);
    QVERIFY2(drawn.err.startsWith("interception-sweep: seed ") && drawn.err.count('\n') == 1
                     && !drawn.err.contains('\r'),
             drawn.err.constData());
    const QByteArray seed = drawn.err.trimmed().split(' ').last();

    const Run repeated = sweep(SmallGrid + QStringList{"--seed", QString::fromLatin1(seed), "-j", "1"});
    QCOMPARE(repeated.exitCode, 0);
    QCOMPARE(repeated.err, drawn.err);
    QCOMPARE(repeated.out, drawn.out);
}

// Under a pseudo-terminal (util-linux's script) the progress bar is redrawn in
// place and ends with the total time.
void TestSweepCommand::progressBarOnTerminal()
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    // bsdutils, which holds it, is essential on Debian: every machine has it.
    QVERIFY2(!script.isEmpty(), "util-linux's script is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList command{QStringLiteral(SWEEP_EXECUTABLE)};
    command += SmallGrid + QStringList{"--seed", "1", "-o", dir.filePath("grid.csv")};
    QProcess process;
    process.start(script, {"-qec", command.join(QLatin1Char(' ')), "/dev/null"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray terminal = process.readAllStandardOutput();
    QVERIFY2(terminal.contains("\r[##############################] 100%  270/270 engagements  done in "),
             terminal.constData());
    QCOMPARE(readFile(dir.filePath("grid.csv")).count('\n'), 10);
}

void TestSweepCommand::nothingWrittenOnError()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile existing(dir.filePath("kept.csv"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("earlier results\n");
    existing.close();

    // Refused input leaves an existing file alone.
    QCOMPARE(sweep({"-o", "kept.csv", "-n", "0"}, dir.path()).exitCode, 2);
    QCOMPARE(readFile(dir.filePath("kept.csv")), QByteArray("earlier results\n"));

    // A heatmap that cannot be written stops the run before any CSV exists.
    QCOMPARE(sweep(SmallGrid + QStringList{"-o", "new.csv", "--heatmap", "missing/map.png"},
                   dir.path())
                     .exitCode,
             2);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.csv"});
}

// A FIFO, /dev/null and /dev/full are written in place and stay what they
// were. The FIFO goes first: a program that replaces it with a file never gets
// near the machine's real devices.
void TestSweepCommand::nonRegularTargetsWrittenInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csvFifo = dir.filePath(QStringLiteral("csv.fifo"));
    const QString heatmapFifo = dir.filePath(QStringLiteral("heatmap.fifo"));
    const int csvReader = makeFifo(csvFifo);
    const int heatmapReader = makeFifo(heatmapFifo);
    QVERIFY(csvReader >= 0 && heatmapReader >= 0);
    const QStringList seeded = SmallGrid + QStringList{"--seed", "8"};
    const Run fifos = sweep(seeded + QStringList{"-o", csvFifo, "--heatmap", heatmapFifo});
    const QByteArray csv = drain(csvReader);
    const QImage heatmap = QImage::fromData(drain(heatmapReader), "PNG");
    QCOMPARE(fileType(csvFifo), mode_t(S_IFIFO));
    QCOMPARE(fileType(heatmapFifo), mode_t(S_IFIFO));
    QCOMPARE(fifos.exitCode, 0);
    QCOMPARE(csv, sweep(seeded).out);
    QCOMPARE(heatmap.size(), QSize(HeatmapPainter::Width, HeatmapPainter::Height));

    // /dev/null takes both and throws them away.
    const Run null = sweep(SmallGrid + QStringList{"-o", "/dev/null", "--heatmap", "/dev/null"});
    QCOMPARE(fileType(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
    QCOMPARE(null.exitCode, 0);
    QVERIFY(null.out.isEmpty());

    // /dev/full takes neither: exit 1 and one line.
    for (const QByteArray option : {"--output", "--heatmap"}) {
        const Run full = sweep(SmallGrid + QStringList{option, "/dev/full"});
        QCOMPARE(fileType(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
        QCOMPARE(full.exitCode, 1);
        QCOMPARE(errorLines(full.err),
                 QByteArrayList{"interception-sweep: " + option
                                + ": cannot write '/dev/full': No space left on device"});
    }
}

// /dev/stdout names the pipe that standard output is here.
void TestSweepCommand::standardOutputByName_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("png");

    QTest::newRow("CSV") << QStringList{"-o", "/dev/stdout"} << false;
    QTest::newRow("heatmap") << QStringList{"-o", "grid.csv", "--heatmap", "/dev/stdout"} << true;
}

void TestSweepCommand::standardOutputByName()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, png);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList seeded = SmallGrid + QStringList{"--seed", "3"};
    const Run run = sweep(seeded + arguments, dir.path());
    QCOMPARE(run.exitCode, 0);
    if (png)
        QCOMPARE(QImage::fromData(run.out, "PNG").width(), HeatmapPainter::Width);
    else
        QCOMPARE(run.out, sweep(seeded).out);
}

// Standard output redirected to a file with something in it already, named
// as /dev/stdout or as the process's descriptor: the CSV follows what is
// there, at the stream's offset, as a redirection writes it.
void TestSweepCommand::standardOutputFileKept_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("/dev/stdout") << "/dev/stdout";
    QTest::newRow("/proc/self/fd/1") << "/proc/self/fd/1";
}

void TestSweepCommand::standardOutputFileKept()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString log = dir.filePath("log.txt");
    {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier lines\n");
    }
    const QStringList seeded = SmallGrid + QStringList{"--seed", "3"};
    QProcess process;
    process.setStandardOutputFile(log, QIODevice::Append);
    process.start(QStringLiteral(SWEEP_EXECUTABLE), seeded + QStringList{"-o", name});
    QCOMPARE(ProgramRun::finish(process).exitCode, 0);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "earlier lines\n" + sweep(seeded).out);
}

// Small things an output must survive.
void TestSweepCommand::outputCornerCases()
{
    QTemporaryDir dir;
    const QStringList seeded = SmallGrid + QStringList{"--seed", "3"};
    const QByteArray csv = sweep(seeded).out;

    // A link to nothing is neither replaced nor followed.
    QVERIFY(QFile::link("missing/target.csv", dir.filePath("dangling.csv")));
    Run run = sweep(seeded + QStringList{"-o", "dangling.csv"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("--output: cannot write 'dangling.csv': it is a symbolic link to a "
                              "file that does not exist"),
             run.err.constData());
    QCOMPARE(QFileInfo(dir.filePath("dangling.csv")).symLinkTarget(),
             dir.filePath("missing/target.csv"));

    // An output named like one of Qt's options is the program's, not Qt's.
    run = sweep(seeded + QStringList{"-o", "-platform", "--heatmap", "x.png"}, dir.path());
    QCOMPARE(run.exitCode, 0);
    QFile named(dir.filePath("-platform"));
    QVERIFY(named.open(QIODevice::ReadOnly));
    QCOMPARE(named.readAll(), csv);

    // With standard output closed, nothing the program opens takes its place.
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$@\" >&-",
                                         QStringLiteral(SWEEP_EXECUTABLE)}
                                     + seeded + QStringList{"--heatmap", "closed.png"});
    run = ProgramRun::finish(process);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("cannot write the CSV to standard output: it is closed"),
             run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("closed.png")));

    // A file replaced as root keeps its owner and group.
    if (::geteuid() == 0) {
        const QString owned = dir.filePath("owned.csv");
        QFile(owned).open(QIODevice::WriteOnly);
        QCOMPARE(::chown(QFile::encodeName(owned).constData(), 65534, 65534), 0);
        QCOMPARE(sweep(seeded + QStringList{"-o", "owned.csv"}, dir.path()).exitCode, 0);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(owned).constData(), &status), 0);
        QCOMPARE(status.st_uid, uid_t(65534));
        QCOMPARE(status.st_gid, gid_t(65534));
    }
    // Nothing left behind but what the cases made.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size(),
             ::geteuid() == 0 ? 4 : 3);
}

// The heatmap never goes where the CSV goes, whatever the two names are.
void TestSweepCommand::sameFileRefused_data()
{
    QTest::addColumn<QStringList>("outputs"); // "DIR" stands for the working directory
    QTest::addColumn<bool>("csvExists");

    const QStringList csv{"-o", "x.csv"};
    for (bool exists : {false, true}) {
        const char *suffix = exists ? ", CSV there before" : ", new CSV";
        QTest::addRow("same name%s", suffix) << csv + QStringList{"--heatmap", "x.csv"} << exists;
        QTest::addRow("./ before it%s", suffix)
                << csv + QStringList{"--heatmap", "./x.csv"} << exists;
        QTest::addRow("through a subdirectory%s", suffix)
                << csv + QStringList{"--heatmap", "sub/../x.csv"} << exists;
        QTest::addRow("absolute%s", suffix)
                << csv + QStringList{"--heatmap", "DIR/x.csv"} << exists;
    }
    QTest::newRow("symbolic link") << csv + QStringList{"--heatmap", "symbolic.png"} << true;
    QTest::newRow("hard link") << csv + QStringList{"--heatmap", "hard.png"} << true;
    QTest::newRow("both on standard output")
            << QStringList{"-o", "/dev/stdout", "--heatmap", "/dev/stdout"} << false;
    QTest::newRow("heatmap on the CSV's standard output")
            << QStringList{"--heatmap", "/dev/stdout"} << false;
}

void TestSweepCommand::sameFileRefused()
{
    QFETCH(QStringList, outputs);
    QFETCH(bool, csvExists);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString csv = dir.filePath(QStringLiteral("x.csv"));
    if (csvExists) {
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier results\n");
        file.close();
        QVERIFY(QFile::link(csv, dir.filePath(QStringLiteral("symbolic.png"))));
        QCOMPARE(::link(QFile::encodeName(csv).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("hard.png"))).constData()),
                 0);
    }
    outputs.replaceInStrings(QStringLiteral("DIR"), dir.path());
    const QByteArrayList before = entryBytes(dir.path());

    const Run run = sweep(SmallGrid + outputs, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("interception-sweep: --heatmap: '") && run.err.count('\n') == 1
                     && run.err.endsWith(" is where the CSV goes too\n"),
             run.err.constData());
    QCOMPARE(entryBytes(dir.path()), before);
    if (csvExists)
        QCOMPARE(readFile(csv), QByteArray("earlier results\n"));
}

// A file name that is not UTF-8 names the file it names, byte for byte, and
// an error shows its bytes.
void TestSweepCommand::fileNameBytesKept_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("error");

    QTest::newRow("CSV") << "-o" << QByteArray("grid-\xff\xfe.csv") << QByteArray();
    QTest::newRow("heatmap") << "--heatmap" << QByteArray("map-\xe9.png") << QByteArray();
    QTest::newRow("error") << "-o" << QByteArray("missing/\xff.csv")
                           << QByteArray("interception-sweep: --output: cannot write "
                                         "'missing/\\xff.csv': No such file or directory\n");
}

void TestSweepCommand::fileNameBytesKept()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir cannot remove a name that is not UTF-8: the file goes by its bytes.
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    const auto removeFile = qScopeGuard([&path] { ::unlink(path.constData()); });
    const Run run = sweepEndingWithBytes(SmallGrid + QStringList{option}, name, dir.path());
    if (!error.isEmpty()) {
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, error);
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(entryBytes(dir.path()), QByteArrayList{name});
    struct stat status;
    QCOMPARE(::stat(path.constData(), &status), 0);
    QVERIFY(S_ISREG(status.st_mode) && status.st_size > 0);
}

// A cell that fails in its worker thread ends the run with one line on
// standard error and status 1, and leaves no CSV behind.
void TestSweepCommand::workerFailureIsOneLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("grid.csv"));
    const QString errors = dir.filePath(QStringLiteral("stderr"));

    SweepCommand command;
    command.setJobAdjustment([](Pursuit::CellJob &job) {
        if (job.params.turnSpeed > 2.5)
            job.law = -1;
    });
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(saved >= 0 && file >= 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    const int status = command.run(QStringList{"interception-sweep", "-o", csv, "-j", "3", "--seed", "1"}
                                   + SmallGrid);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    QCOMPARE(status, 1);
    const QByteArrayList lines = errorLines(readFile(errors));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith("interception-sweep: the sweep failed: "), lines.first());
    QVERIFY(!QFileInfo::exists(csv));
}

QTEST_MAIN(TestSweepCommand)
#include "tst_sweepcommand.moc"

