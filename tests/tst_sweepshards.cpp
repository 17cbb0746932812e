// A run split into shards: every cell in exactly one shard, the merge of the
// parts byte for byte the run unsharded, and damaged or foreign parts refused
// with one line, exit status 2 and no output.

#include "partfile.h"
#include "pursuit/engagementparams.h"
#include "programrun.h"
#include "registrynames.h"
#include "shardplan.h"
#include "sweepcommand.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Sweep;
using namespace Tool;

namespace {

using Run = ProgramRun;

// Starts the executable whose path is compiled in as SWEEP_EXECUTABLE, with `directory` handed to
// the run. The tests give it relative part and output names and then read results through
// `dir.filePath(...)`, so they rely on that directory being where the run resolves those names.
// Each caller checks the returned exitCode and err.
Run sweep(const QStringList &arguments, const QString &directory)
{
    return ProgramRun::start(QStringLiteral(SWEEP_EXECUTABLE), arguments, directory);
}

// Returns the whole file, or the text "(missing)" when the file cannot be opened. A missing output
// therefore never compares equal to an existing empty file.
QByteArray readFile(const QString &path)
{
    // The QFile is closed when it goes out of scope, after readAll has taken every byte.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Opening with WriteOnly truncates the file, so the bytes given replace the old content entirely.
// A failed open records the test failure and returns from this helper only; the calling test goes
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The part with its checksum made anew, as a careful forger would.
QByteArray resigned(const QByteArray &part)
{
    // A part ends with a line "sha256 <hex>". `sum` is the index of the newline in front of that
    // line, and the body kept runs up to and including that newline. If the line is absent, `sum`
    // is -1 and the body is empty.
    const qsizetype sum = part.lastIndexOf("\nsha256 ");
    const QByteArray body = part.left(sum + 1);
    // The digest is hashed over the edited body and written as lowercase hex with a closing
    // newline. That is the same shape the search above finds, so the reader's checksum test passes
    // and its later checks are reached.
    return body + "sha256 " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()
            + '\n';
}

// Read as min:max:step, this gives coefficients 0.5, 0.8, 1.1, 1.4 and 1.7 against turn speeds 1,
// 4 and 7. That makes 15 cells of 40 engagements each. Its parts record the coefficients as
// "coefficients 50:170:30", which the "axis off the slider" row edits.
const QStringList SmallGrid = {"-c", "0.5:1.7:0.3", "-t", "1:7:3", "-n", "40"};

// Writes p0.part and p1.part, the small grid's two shards at seed 5, into
// `directory`; whether both runs succeeded.
bool writeTwoParts(const QString &directory)
{
    // Runs shard 0/2 and then 1/2 of SmallGrid with seed 5. The first nonzero exit returns false
    // at once, so a failed shard 0 leaves p1.part unwritten.
    for (int k = 0; k < 2; ++k) {
        const QStringList shard{"--seed", "5", "--shard", QStringLiteral("%1/2").arg(k), "-o",
                                QStringLiteral("p%1.part").arg(k)};
        if (sweep(SmallGrid + shard, directory).exitCode != 0)
            return false;
    }
    return true;
}

} // namespace

// Each slot runs the executable in its own QTemporaryDir and checks exit status, standard error
// and the files left behind. Every refusal is expected as exit status 2 and exactly one error
// line, with no output file created.
class TestSweepShards : public QObject
{
    Q_OBJECT

private slots:
    void splitCoversEveryCellOnce_data();
    void splitCoversEveryCellOnce();
    void mergeEqualsSingleRun_data();
    void mergeEqualsSingleRun();
    void parametersThroughShards_data();
    void parametersThroughShards();
    void effortThroughShards_data();
    void effortThroughShards();
    void damagedPartsRefused_data();
    void damagedPartsRefused();
    void comparisonPartsWithoutTheSecondSetRefused_data();
    void comparisonPartsWithoutTheSecondSetRefused();
    void mergesRefused_data();
    void mergesRefused();
    void mergeOntoItsInputsRefused_data();
    void mergeOntoItsInputsRefused();
    void partsThatAreNoFilesRefused_data();
    void partsThatAreNoFilesRefused();
    void mergeList();
    void mergeListsRefused_data();
    void mergeListsRefused();
};

// Covers one cell, a count that no shard count divides except 1 and 7, and a larger grid of 420.
void TestSweepShards::splitCoversEveryCellOnce_data()
{
    QTest::addColumn<int>("cells");
    for (int cells : {1, 7, 420})
        QTest::addRow("%d cells", cells) << cells;
}

// Tries shard counts from 1 up to cells + 3, stepping by 1 below 20 and by 37 from there. For 420
// cells that is 1 to 19, then 20, 57, 94 and so on up to 390. Counts above the cell count leave
// some shards empty; those must still satisfy both checks.
void TestSweepShards::splitCoversEveryCellOnce()
{
    QFETCH(int, cells);
    for (int count = 1; count <= cells + 3; count += (count < 20 ? 1 : 37)) {
        // Counts, for each cell, how many shards claimed it. It must end as all ones: no cell
        // dropped and none taken twice.
        QList<int> seen(cells, 0);
        int largest = 0;
        // Starts at the most any shard could hold, so the first share always lowers it.
        int smallest = cells;
        for (int k = 0; k < count; ++k) {
            // Shard k's cells are taken independently of the other shards; the test requires no
            // contiguity, only that the shares tile the grid.
            const QList<int> mine = ShardPlan(k, count).cells(cells);
            largest = std::max(largest, int(mine.size()));
            smallest = std::min(smallest, int(mine.size()));
            for (int cell : mine)
                ++seen[cell];
        }
        QVERIFY2(seen == QList<int>(cells, 1), qPrintable(QStringLiteral("N = %1").arg(count)));
        // For example, 7 cells in 3 shards may be shared as 3, 2, 2 but not as 4, 2, 1. With more
        // shards than cells, the shares are 0 and 1.
        QVERIFY(largest - smallest <= 1); // shares differ by one cell at most
    }
}

// Rows span gains grids, envelopes, other laws and targets, parameter axes and comparisons.
// Comparison rows leave the metric empty, so no --heatmap-metric is passed to either the whole run
// or the merge.
void TestSweepShards::mergeEqualsSingleRun_data()
{
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<int>("shards");
    QTest::addColumn<QString>("metric");

    QTest::newRow("gains, one shard") << SmallGrid << 1 << "capture-rate";
    QTest::newRow("gains, three shards") << SmallGrid << 3 << "miss-distance";
    // 23 shards over SmallGrid's 15 cells leaves 8 shards with no cells. Their parts must still be
    // written and merged.
    QTest::newRow("more shards than cells") << SmallGrid << 23 << "median-time";
    QTest::newRow("envelope, four shards")
            << QStringList{"--envelope", "-c", "1.6", "-t", "3", "--heights", "100:700:300",
                           "-n", "30"}
            << 4 << "miss-distance";
    QTest::newRow("pn against a weave, three shards")
            << QStringList{"--law", "pn", "--target", "weave:amplitude=3,period=90", "-g",
                           "1:7:3", "-t", "1:7:3", "-n", "40"}
            << 3 << "capture-rate";
    QTest::newRow("pn's envelope against a jink, two shards")
            << QStringList{"--law", "pn", "--target", "jink", "--envelope", "--heights",
                           "100:700:300", "-n", "30"}
            << 2 << "median-time";
    // A comparison paints no metric; its merge reports as the run does.
    QTest::newRow("comparison, five shards")
            << QStringList{"--compare", "-t", "1:7:3", "-n", "20"} << 5 << "";
    QTest::newRow("gains over a parameter, three shards")
            << QStringList{"-c", "1", "-t", "1:7:3", "--axis", "capture_radius=5:15:5", "-n", "20"}
            << 3 << "capture-rate";
    QTest::newRow("envelope over a parameter, two shards")
            << QStringList{"--envelope", "--heights", "100:700:300", "--axis", "lag=1", "-n",
                           "20"}
            << 2 << "miss-distance";
    QTest::newRow("gains over the start heading, three shards")
            << QStringList{"-c", "1", "-t", "1:7:3", "--axis", "heading_error=-60:60:60", "-n",
                           "20"}
            << 3 << "capture-rate";
    QTest::newRow("gains over X's start x, two shards")
            << QStringList{"-c", "0.5:1:0.5", "-t", "2", "--axis", "x_start_x=700:1200:500", "-n",
                           "20"}
            << 2 << "miss-distance";
    QTest::newRow("comparison over a parameter, three shards")
            << QStringList{"--compare", "--law", "lead,pn", "--target", "drift", "-t", "2",
                           "--over", "noise=0:4:2", "-n", "20"}
            << 3 << "";
    QTest::newRow("comparison over a parameter with another fixed, three shards")
            << QStringList{"--compare", "--law", "lead,pn", "--target", "drift", "-t", "2",
                           "--over", "noise=0:4:2", "--axis", "filter=3", "-n", "20"}
            << 3 << "";
    QTest::newRow("comparison over the turn speed with a parameter fixed, two shards")
            << QStringList{"--compare", "--law", "pn", "--target", "weave", "-t", "1:3:2",
                           "--axis", "lag=2", "-n", "20"}
            << 2 << "";
    QTest::newRow("comparison of one law and target, two shards")
            << QStringList{"--compare", "--law", "pn", "-g", "2:6:2", "--target",
                           "weave:period=60", "-t", "1:3:2", "-n", "20"}
            << 2 << "";
}

// Runs the grid whole, with a CSV and a heatmap, at seed 99. It then runs each shard into its own
// part file and merges the parts. The merge's standard error, CSV and PNG must match the whole run
// byte for byte.
void TestSweepShards::mergeEqualsSingleRun()
{
    QFETCH(QStringList, grid);
    QFETCH(int, shards);
    QFETCH(QString, metric);

    QTemporaryDir dir;
    const QStringList seed{"--seed", "99"};
    const QStringList metricOption =
            metric.isEmpty() ? QStringList() : QStringList{"--heatmap-metric", metric};
    const Run whole = sweep(grid + seed + QStringList{"-o", "whole.csv", "--heatmap", "whole.png"}
                                    + metricOption,
                            dir.path());
    QCOMPARE(whole.exitCode, 0);

    QStringList parts;
    // The parts are produced and listed from the last shard down, so the merge receives them in
    // reverse order and must not depend on that order.
    for (int k = shards - 1; k >= 0; --k) { // any order
        const QString part = QStringLiteral("part-%1.part").arg(k);
        const Run run = sweep(grid + seed
                                      + QStringList{"--shard", QStringLiteral("%1/%2").arg(k).arg(shards),
                                                    "-o", part},
                              dir.path());
        QCOMPARE(run.exitCode, 0);
        parts.append(part);
    }
    // The merge gets neither the grid, nor the seed, nor the law. Everything it reports and draws
    // has to come from the parts themselves.
    const Run merge = sweep(QStringList{"--merge"} + parts
                                    + QStringList{"-o", "merged.csv", "--heatmap", "merged.png"}
                                    + metricOption,
                            dir.path());
    // All the run reports but its seed, which the merge takes from the parts.
    QCOMPARE(merge.err, whole.err.mid(whole.err.indexOf('\n') + 1));
    QCOMPARE(merge.exitCode, 0);
    // Byte equality of CSV and PNG also holds the rounding and formatting of every figure to the
    // unsharded run's.
    QCOMPARE(readFile(dir.filePath("merged.csv")), readFile(dir.filePath("whole.csv")));
    QCOMPARE(readFile(dir.filePath("merged.png")), readFile(dir.filePath("whole.png")));
}

// Every engagement parameter off its default (halfway along its scale, or at
// its end where that is the default), and P's speed over an axis, in a
// sweep's and a comparison's cells: the parts, which check each cell against
// what its parameters allow (an escape lasts as long as P takes to cross),
// merge to the run unsharded.
void TestSweepShards::parametersThroughShards_data()
{
    // Builds one row per engagement parameter, plus two rows where target_speed ranges over an
    // axis.
    QTest::addColumn<QStringList>("grid");

    // Coefficients 0.5 and 0.75 at turn speed 1.0 give 2 cells of 60 engagements each. The two
    // shards of parametersThroughShards therefore hold one cell apiece.
    const QStringList small{"-c", "0.5:0.75:0.25", "-t", "1.0", "-n", "60"};
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters()) {
        // Integer division takes the lower middle position; a scale from 0 to 9, for instance,
        // gives 4. If that position is the default, the maximum is used instead, so the row always
        // moves the parameter.
        int position = (info.scale.minimum + info.scale.maximum) / 2;
        if (info.scale.value(position) == info.defaultValue)
            position = info.scale.maximum;
        // The value is written with the scale's own text for that position. The argument the
        // program parses is then the text the scale prints.
        const QString setting = QStringLiteral("%1=%2").arg(
                QString::fromLatin1(info.name), QString::fromStdString(info.scale.text(position)));
        QTest::newRow(qPrintable(setting)) << small + QStringList{"--axis", setting};
    }
    // Ranges P's speed over 1, 5 and 9, which makes 2 × 3 = 6 cells.
    QTest::newRow("target_speed over an axis")
            << small + QStringList{"--axis", "target_speed=1:9:4"};
    QTest::newRow("comparison over target_speed")
            << QStringList{"--compare", "--law", "lead", "--target", "drift", "-t", "1",
                           "--over", "target_speed=5:15:5", "-n", "20"};
}

// Same pattern as mergeEqualsSingleRun, at seed 7, with two shards and no heatmap. Standard error
// and CSV are compared.
void TestSweepShards::parametersThroughShards()
{
    QFETCH(QStringList, grid);

    QTemporaryDir dir;
    const QStringList seed{"--seed", "7"};
    const Run whole = sweep(grid + seed + QStringList{"-o", "whole.csv"}, dir.path());
    QCOMPARE(whole.exitCode, 0);
    QStringList parts;
    // Shards 0/2 and 1/2 are written in order into part-0.part and part-1.part.
    for (int k = 0; k < 2; ++k) {
        const QString part = QStringLiteral("part-%1.part").arg(k);
        const Run run = sweep(
                grid + seed + QStringList{"--shard", QStringLiteral("%1/2").arg(k), "-o", part},
                dir.path());
        QCOMPARE(run.exitCode, 0);
        parts.append(part);
    }
    const Run merge = sweep(QStringList{"--merge"} + parts + QStringList{"-o", "merged.csv"},
                            dir.path());
    QCOMPARE(merge.err, whole.err.mid(whole.err.indexOf('\n') + 1));
    QCOMPARE(merge.exitCode, 0);
    QCOMPARE(readFile(dir.filePath("merged.csv")), readFile(dir.filePath("whole.csv")));
}

// X's control effort (--figures effort) through parts that keep it merges
// to the run unsharded; parts written without it are refused when the merge
// asks for it, with one line.
void TestSweepShards::effortThroughShards_data()
{
    QTest::addColumn<QStringList>("grid");

    QTest::newRow("gains") << SmallGrid;
    // Fixes heading_error at 120 with --param and ranges lag over 0 and 4 as an extra axis.
    QTest::newRow("start turned away, over lag")
            << QStringList{"-c", "0.5:1:0.5", "-t", "2", "--param", "heading_error=120",
                           "--axis", "lag=0:4:4", "-n", "30"};
    QTest::newRow("comparison") << QStringList{"--compare", "-t", "1:7:3", "-n", "20"};
}

// Each of three shards is run twice: once with --figures effort into part-k, and once without into
// plain-k. The effort parts must merge to the whole run's CSV. Merging the plain parts while
// asking for effort must be refused with exit 2, one message and no file.
void TestSweepShards::effortThroughShards()
{
    QFETCH(QStringList, grid);

    QTemporaryDir dir;
    const QStringList effort{"--figures", "effort"};
    const QStringList seed{"--seed", "11"};
    const Run whole = sweep(grid + seed + effort + QStringList{"-o", "whole.csv"}, dir.path());
    QCOMPARE(whole.exitCode, 0);
    // The whole run's CSV must end its header with the three effort columns. The later equality
    // then shows the effort figures surviving the merge, not merely being absent from both files.
    QVERIFY(readFile(dir.filePath("whole.csv")).contains("effort_mean,effort_median,at_limit_share\n"));
    QStringList parts;
    QStringList plainParts;
    for (int k = 0; k < 3; ++k) {
        const QString shard = QStringLiteral("%1/3").arg(k);
        parts.append(QStringLiteral("part-%1.part").arg(k));
        plainParts.append(QStringLiteral("plain-%1.part").arg(k));
        QCOMPARE(sweep(grid + seed + effort + QStringList{"--shard", shard, "-o", parts.last()},
                       dir.path())
                         .exitCode,
                 0);
        QCOMPARE(sweep(grid + seed + QStringList{"--shard", shard, "-o", plainParts.last()},
                       dir.path())
                         .exitCode,
                 0);
    }
    // --figures effort is repeated on the merge. Without it, the merged CSV would not be asked for
    // the effort columns the whole run wrote.
    const Run merge = sweep(QStringList{"--merge"} + parts + effort + QStringList{"-o", "merged.csv"},
                            dir.path());
    QCOMPARE(merge.exitCode, 0);
    QCOMPARE(readFile(dir.filePath("merged.csv")), readFile(dir.filePath("whole.csv")));

    // All three plain parts lack effort. The expected message names plain-0.part, the first one
    // given.
    const Run refused = sweep(QStringList{"--merge"} + plainParts + effort
                                      + QStringList{"-o", "refused.csv"},
                              dir.path());
    QCOMPARE(refused.exitCode, 2);
    QCOMPARE(refused.err, QByteArray("interception-sweep: --figures: 'plain-0.part' was run "
                                     "without --figures effort or --rank capture,effort, and "
                                     "keeps no effort to merge\n"));
    QVERIFY(!QFile::exists(dir.filePath("refused.csv")));
}

// Parts as a shared file system may hand them over: cut, flipped, forged.
// Each is refused with one line naming the file, and nothing is written.
void TestSweepShards::damagedPartsRefused_data()
{
    // `from` selects the edit. "*" replaces the whole part with `to`, "@half" keeps the first
    // half, "@cell0" replaces the text of the first cell line, and anything else replaces its
    // first literal occurrence. `resign` rewrites the checksum after the edit, so the reader
    // passes the checksum and reaches the check named in `problem`.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("resign");
    QTest::addColumn<QString>("problem");

    // Neither an empty file nor a CSV header carries the part file's header, so both are refused
    // before anything else is checked.
    QTest::newRow("empty") << QByteArray("*") << QByteArray() << false << "is not a part file";
    QTest::newRow("another file") << QByteArray("*") << QByteArray("coefficient,turn_speed\n")
                                  << false << "is not a part file";
    // Halving the file is expected to be reported as truncation rather than as a checksum
    // mismatch.
    QTest::newRow("truncated") << QByteArray("@half") << QByteArray() << false << "is truncated";
    // Left unsigned, the changed seed breaks the checksum, which must be reported as damage.
    QTest::newRow("bit flipped") << QByteArray("seed 5") << QByteArray("seed 7") << false
                                 << "is damaged";
    QTest::newRow("other format") << QByteArray("format 1") << QByteArray("format 9") << true
                                  << "is of a format";
    // Format 2 names the law and the target; format 1 names neither.
    QTest::newRow("format 2 without its law") << QByteArray("format 1") << QByteArray("format 2")
                                              << true << "has no law line where one belongs";
    // Changes the header from format 1 to format 4 without adding a settings line. The expected
    // error is the settings line that only a comparison's part has.
    QTest::newRow("settings of a sweep")
            << QByteArray("format 1\nversion " BENCH_VERSION "\nkind gains\n")
            << QByteArray("format 4\nversion " BENCH_VERSION "\nkind gains\n") << true
            << "has settings that only a comparison's part has";
    // A format 2 header with the law and target lines it needs, but naming law lqr, which the
    // program must not accept.
    QTest::newRow("law unknown") << QByteArray("format 1\nversion " BENCH_VERSION "\nkind gains\n")
                                 << QByteArray("format 2\nversion " BENCH_VERSION
                                               "\nkind gains\nlaw lqr\ntarget drift\n")
                                 << true << "names a law this program does not know";
    // "@cell0": the first cell's line, replaced whole.
    QTest::newRow("more captures than engagements")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 1:41 - - - -") << true
            << "capture times are not TICKS:COUNT";
    // Each entry alone fits, but 30 + 30 = 60 captures exceed the cell's 40 engagements.
    QTest::newRow("captures beyond the engagements in sum")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 1:30,2:30 - - - -") << true
            << "contradict themselves";
    QTest::newRow("miss distances of a cell that never missed")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 300:40 12.5 12.5 12.5 -")
            << true << "contradict themselves";
    QTest::newRow("escapes without miss distances")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 300:39 - - - 3") << true
            << "contradict themselves";
    // 40 captures at 300 ticks each take 12000 ticks, far more than the 40 the cell claims.
    QTest::newRow("fewer ticks than captures took")
            << QByteArray("@cell0") << QByteArray("cell 0 40 40 300:40 - - - -") << true
            << "contradict themselves";
    QTest::newRow("capture times out of order")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 300:20,200:20 - - - -")
            << true << "contradict themselves";
    QTest::newRow("a field too many")
            << QByteArray("@cell0") << QByteArray("cell 0 40 20000 300:40 - - - - -") << true
            << "without its 8 fields";
    // Only the first cell's count changes, from 40 to 41, while the part's engagements line still
    // says 40.
    QTest::newRow("engagements of another run") << QByteArray("\ncell 0 40 ")
                                                << QByteArray("\ncell 0 41 ") << true
                                                << "counts do not fit the run";
    QTest::newRow("cell of another shard") << QByteArray("\ncell 0 ") << QByteArray("\ncell 1 ")
                                           << true << "does not hold the cells of its shard";
    // With two shards the valid indices are 0 and 1, so 2/2 lies outside the split.
    QTest::newRow("shard beyond its count") << QByteArray("shard 0/2") << QByteArray("shard 2/2")
                                            << true << "engagements, seed or shard line";
    QTest::newRow("unknown kind") << QByteArray("kind gains") << QByteArray("kind spiral") << true
                                  << "kind of grid";
    // Raises the upper end to 270, a coefficient the slider does not reach.
    QTest::newRow("axis off the slider") << QByteArray("coefficients 50:170:30")
                                         << QByteArray("coefficients 50:270:30") << true
                                         << "coefficients that the grid cannot have";
    // The first " - - - -" line end is a cell line's. Putting NaN in the first of those fields
    // must be refused by the consistency checks, not pass as a number.
    QTest::newRow("miss distance not a number") << QByteArray(" - - - -\n")
                                                << QByteArray(" nan - - -\n") << true
                                                << "contradict themselves";
    // Removes the engagements line whole, so the header lacks it entirely.
    QTest::newRow("line missing") << QByteArray("engagements 40\n") << QByteArray() << true
                                  << "no engagements line";
    // Cells that agree with themselves but not with the bench: P crosses the
    // scene in 616 ticks, so every escape runs that long and every capture is
    // sooner; nothing escapes farther than the scene's diagonal; and at least
    // 90 % of the escapes are no farther than the p90, which bounds the mean.
    QTest::newRow("capture after the crossing")
            << QByteArray("@cell0") << QByteArray("cell 0 40 28000 700:40 - - - -") << true
            << "capture after P has crossed the scene";
    // 39 captures at 300 ticks take 11700 ticks. One escape lasting a full crossing adds 616, for
    // 12316, so a total of 12000 cannot hold.
    QTest::newRow("escape shorter than a crossing")
            << QByteArray("@cell0") << QByteArray("cell 0 40 12000 300:39 10 10 10 3") << true
            << "contradict themselves";
    // 12316 is 39 × 300 + 616, so the ticks fit; only the escape's distance of 5000 breaks the
    // bench's limits.
    QTest::newRow("miss distance beyond the scene")
            << QByteArray("@cell0") << QByteArray("cell 0 40 12316 300:39 5000 5000 5000 3")
            << true << "miss distance beyond the scene";
    // Same tick total as above; the 20 alongside two figures of 10 is what the bound between mean
    // and p90 must refuse.
    QTest::newRow("mean above what the p90 allows")
            << QByteArray("@cell0") << QByteArray("cell 0 40 12316 300:39 20 10 10 3") << true
            << "contradict themselves";
    // 70000 digits on one line must be refused by the line length bound before any field is
    // parsed.
    QTest::newRow("a line longer than any part's")
            << QByteArray("@cell0") << QByteArray("cell 0 40 " + QByteArray(70000, '9'))
            << true << "has a line longer than any part file's";
}

// Writes two good parts, edits p0.part as the row says, and merges it with the untouched p1.part.
// The error must be one line naming p0.part and containing the row's problem, and no out.csv may
// appear.
void TestSweepShards::damagedPartsRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, resign);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    QVERIFY(writeTwoParts(dir.path()));
    QByteArray part = readFile(dir.filePath("p0.part"));
    if (from == "*")
        part = to;
    else if (from == "@half")
        part = part.left(part.size() / 2);
    else if (from == "@cell0") {
        // `start` is just past the newline before "cell 0 ". The replaced span ends before that
        // line's own newline, so the newline stays and the next line is not joined to it.
        const qsizetype start = part.indexOf("\ncell 0 ") + 1;
        part.replace(start, part.indexOf('\n', start) - start, to);
    }
    else {
        // A `from` missing from the part fails the row with that text. Otherwise the part would
        // stay unedited and merge without complaint.
        QVERIFY2(part.contains(from), from.constData());
        // Only the first occurrence changes; later lines with the same text keep theirs.
        part.replace(part.indexOf(from), from.size(), to);
    }
    if (resign)
        part = resigned(part);
    writeFile(dir.filePath("p0.part"), part);

    // p0.part comes first, so its error is the one expected even though p1.part is also given.
    const Run run = sweep({"--merge", "p0.part", "p1.part", "-o", "out.csv"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    // A count of exactly one newline means one line of error and nothing else on standard error.
    QVERIFY2(run.err.startsWith("interception-sweep: --merge: 'p0.part' ")
                     && run.err.contains(problem.toUtf8()) && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));
}

// A comparison's part holds the cells of both its sets of engagements and
// says so; one without the second set's (as a part of a comparison that had
// none) is refused, not merged into another comparison's figures.
void TestSweepShards::comparisonPartsWithoutTheSecondSetRefused_data()
{
    // Each row edits a good comparison part as `from` says, re-signs it, and expects the listed
    // problem.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("problem");

    QTest::newRow("no sets line") << QByteArray("sets selection estimate\n") << QByteArray()
                                  << "has no sets line where one belongs";
    QTest::newRow("the first set alone") << QByteArray("sets selection estimate\n")
                                         << QByteArray("sets selection\n")
                                         << "has sets of engagements this program does not know";
    // Cells 6 to 11 are the second set's.
    QTest::newRow("the second set's cells cut") << QByteArray("@second") << QByteArray()
                                                << "has no cell line where one belongs";
    // "@settings": format 4, these lines after the sets line.
    QTest::newRow("format 4 without its settings")
            << QByteArray("@settings") << QByteArray()
            << "has no settings line where one belongs";
    // A range of 0 to 30 in steps of 10 gives four values, where a setting must have one.
    QTest::newRow("a setting of several values")
            << QByteArray("@settings") << QByteArray("settings filter=0:30:10\n")
            << "has a setting of more than one value";
    QTest::newRow("a setting of no parameter")
            << QByteArray("@settings") << QByteArray("settings wind=10:10:1\n")
            << "names an engagement parameter this program does not know";
    // Adds an axes line over noise and then fixes noise again as a setting, so the parameter
    // appears twice.
    QTest::newRow("a setting of the parameter it runs over")
            << QByteArray("@settings") << QByteArray("axes noise=0:10:10\nsettings noise=10:10:1\n")
            << "names an engagement parameter twice";
}

// A comparison of law pn over gains 2, 4 and 6 and turn speeds 1 and 3 makes 6 cells per set. With
// two sets that is 12 cells, all in the single shard 0/1, at 5 engagements each to keep the run
// short.
void TestSweepShards::comparisonPartsWithoutTheSecondSetRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    const QStringList comparison{"--compare", "--law", "pn", "-g", "2:6:2", "--target", "weave",
                                 "-t", "1:3:2", "-n", "5", "--seed", "5"};
    const Run shard = sweep(comparison + QStringList{"--shard", "0/1", "-o", "p0.part"}, dir.path());
    QCOMPARE(shard.exitCode, 0);
    QByteArray part = readFile(dir.filePath("p0.part"));
    // 12 cell lines, numbered up to 11, confirm both sets are in the part before it is edited.
    QCOMPARE(part.count("\ncell "), 12);
    QVERIFY(part.contains("\ncell 11 "));
    if (from == "@second") {
        // Removes everything from the line of cell 6 up to the checksum line, so cells 6 to 11 go
        // and the "sha256 " line remains for re-signing.
        const qsizetype start = part.indexOf("\ncell 6 ") + 1;
        part.remove(start, part.indexOf("sha256 ") - start);
    } else if (from == "@settings") {
        // The part must be format 2; it becomes format 4 and `to` goes right after the sets line.
        // An empty `to` leaves format 4 with no settings line at all.
        QVERIFY(part.contains("\nformat 2\n"));
        part.replace("\nformat 2\n", "\nformat 4\n");
        part.replace("sets selection estimate\n", "sets selection estimate\n" + to);
    } else {
        QVERIFY2(part.contains(from), from.constData());
        part.replace(part.indexOf(from), from.size(), to);
    }
    // Always re-signed, so the structural check the row names is reached instead of a checksum
    // error.
    writeFile(dir.filePath("p0.part"), resigned(part));

    // One part is the whole run of a 0/1 split, so the merge would otherwise be complete.
    const Run run = sweep({"--merge", "p0.part", "-o", "out.csv"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("interception-sweep: --merge: 'p0.part' ")
                     && run.err.contains(problem.toUtf8()) && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));
}

// Good parts that do not make one whole run.
void TestSweepShards::mergesRefused_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("error");

    // The names are the files mergesRefused writes; their digit is the shard index. a0 and a2 of
    // three leave 1/3 missing.
    QTest::newRow("a shard missing") << QStringList{"a0.part", "a2.part"}
                                     << "--merge: 1 of 3 shards missing: 1/3";
    // a1.part is given twice, so the message names the same file on both sides.
    QTest::newRow("a part given twice") << QStringList{"a0.part", "a1.part", "a1.part", "a2.part"}
                                        << "--merge: 'a1.part' is shard 1/3 again, as 'a1.part' is";
    QTest::newRow("another seed") << QStringList{"a0.part", "b1.part", "a2.part"}
                                  << "--merge: 'b1.part' is part of another run than 'a0.part' "
                                     "(seed 8 against seed 7)";
    // c1.part is shard 1 of a split into 2, while a0.part belongs to a split into 3.
    QTest::newRow("another split") << QStringList{"a0.part", "c1.part", "a2.part"}
                                   << "--merge: 'c1.part' is part of another run than 'a0.part' "
                                      "(one of 3 shards against one of 2)";
    // pn1.part has the same grid and seed but law pn. The a parts show up in the message as law
    // lead, target drift.
    QTest::newRow("another law") << QStringList{"a0.part", "pn1.part", "a2.part"}
                                 << "--merge: 'pn1.part' is part of another run than 'a0.part' "
                                    "(law pn, target drift against law lead, target drift)";
    QTest::newRow("another target") << QStringList{"a0.part", "w1.part", "a2.part"}
                                    << "--merge: 'w1.part' is part of another run than 'a0.part' "
                                       "(law lead, target weave against law lead, target drift)";
    // v2.part names only period=90, yet the expected message spells it out as
    // amplitude=2,period=90. The comparison is by the target's full parameters.
    QTest::newRow("another parameter of the target")
            << QStringList{"w0.part", "w1.part", "v2.part"}
            << "--merge: 'v2.part' is part of another run than 'w0.part' (law lead, target "
               "weave:amplitude=2,period=90 against law lead, target weave)";
    QTest::newRow("a comparison among a sweep's parts")
            << QStringList{"a0.part", "x1.part", "a2.part"}
            << "--merge: 'x1.part' is part of another run than 'a0.part' (a comparison "
               "against law lead, target drift)";
    // y1.part compares law pn alone, while x0.part compares every law. The expected text is built
    // from RegistryNames::lawNames, so it follows the registry.
    QTest::newRow("comparisons of other laws") << QStringList{"x0.part", "y1.part", "x2.part"}
                                               << "--merge: 'y1.part' is part of another run "
                                                  "than 'x0.part' (laws pn against laws "
                    + RegistryNames::lawNames().join(QLatin1Char(' ')) + ")";
    // The picture of a comparison has no metric to choose.
    QTest::newRow("a metric for a comparison's parts")
            << QStringList{"x0.part", "x1.part", "x2.part", "--heatmap", "x.png",
                           "--heatmap-metric", "median-time"}
            << "--heatmap-metric: the parts are of a comparison, whose picture shows capture "
               "rates only";
    // nowhere.part does not exist, yet the metric error is expected. The check must fire as soon
    // as the first part shows a comparison, before later parts are read.
    QTest::newRow("a metric for a comparison, before the other parts")
            << QStringList{"x0.part", "nowhere.part", "--heatmap", "x.png", "--heatmap-metric",
                           "capture-rate"}
            << "--heatmap-metric: the parts are of a comparison, whose picture shows capture "
               "rates only";
    // s1.part ranges capture_radius over 5:10:5 against the r parts' 5:15:5. The parts record
    // these as 50:100:50 and 50:150:50.
    QTest::newRow("another grid of a parameter")
            << QStringList{"r0.part", "s1.part", "r2.part"}
            << "--merge: 's1.part' is part of another run than 'r0.part' (axes "
               "capture_radius=50:100:50 against axes capture_radius=50:150:50)";
    QTest::newRow("a parameter's axis among a sweep's parts")
            << QStringList{"a0.part", "r1.part", "a2.part"}
            << "--merge: 'r1.part' is part of another run than 'a0.part' (axes of "
               "capture_radius against no axes of parameters)";
    QTest::newRow("a heatmap of an axis the parts do not have")
            << QStringList{"r0.part", "r1.part", "r2.part", "--heatmap", "r.png",
                           "--heatmap-axes", "coefficient,lag"}
            << "--heatmap-axes: 'lag' is not an axis of the grid (coefficient, turn_speed, "
               "capture_radius)";
    // Coefficient with 5 values, turn speed with 3 and capture_radius with 3 leave three ranged
    // axes for a two-axis picture.
    QTest::newRow("a heatmap of three ranged axes")
            << QStringList{"r0.part", "r1.part", "r2.part", "--heatmap", "r.png"}
            << "--heatmap: the grid has more than two axes of more than one value (coefficient, "
               "turn_speed, capture_radius); give --heatmap-axes two of them and the others one "
               "value";
    // A comparison's fixed parameters name its run.
    QTest::newRow("a comparison fixed at another value")
            << QStringList{"f0.part", "g1.part", "f2.part"}
            << "--merge: 'g1.part' is part of another run than 'f0.part' (filter fixed at 2.0 "
               "against filter fixed at 3.0)";
    // f1.part fixes filter at 3 among x parts that fix nothing.
    QTest::newRow("a comparison with a parameter fixed among one without")
            << QStringList{"x0.part", "f1.part", "x2.part"}
            << "--merge: 'f1.part' is part of another run than 'x0.part' (filter fixed at 3.0 "
               "against no parameters fixed)";
    // The o parts range noise; p1.part additionally fixes lag at 1.
    QTest::newRow("a comparison over a parameter with another fixed, among one without")
            << QStringList{"o0.part", "p1.part", "o2.part"}
            << "--merge: 'p1.part' is part of another run than 'o0.part' (lag fixed at 1.0 "
               "against no parameters fixed)";
    // a0.part alone would be incomplete, but the unreadable file is reported first, with the
    // system's message.
    QTest::newRow("no such file") << QStringList{"a0.part", "nowhere.part"}
                                  << "--merge: 'nowhere.part' cannot be read: No such file or "
                                     "directory";
}

// Every row writes all 25 part files before merging that row's list. One shared set covers every
// combination the rows need.
void TestSweepShards::mergesRefused()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, error);

    QTemporaryDir dir;
    // A failed QCOMPARE inside the lambda returns from the lambda only; the remaining shards are
    // still run. The default run is SmallGrid.
    const auto shard = [&](const QString &name, const QString &seed, const QString &plan,
                           const QStringList &run = SmallGrid) {
        QCOMPARE(sweep(run + QStringList{"--seed", seed, "--shard", plan, "-o", name},
                       dir.path())
                         .exitCode,
                 0);
    };
    for (int k = 0; k < 3; ++k)
        shard(QStringLiteral("a%1.part").arg(k), "7", QStringLiteral("%1/3").arg(k));
    shard("b1.part", "8", "1/3");
    shard("c1.part", "7", "1/2");
    // The same grid of the same seed, another law or target.
    shard("pn1.part", "7", "1/3", QStringList{"--law", "pn", "-g", "0.5:1.7:0.3", "-t", "1:7:3", "-n", "40"});
    shard("w0.part", "7", "0/3", SmallGrid + QStringList{"--target", "weave"});
    shard("w1.part", "7", "1/3", SmallGrid + QStringList{"--target", "weave"});
    shard("v2.part", "7", "2/3", SmallGrid + QStringList{"--target", "weave:period=90"});
    // Two engagements per cell keep each comparison run short; only the parts' headers matter to
    // these rows.
    const QStringList comparison{"--compare", "-t", "1:7:3", "-n", "2"};
    shard("x0.part", "7", "0/3", comparison);
    shard("x1.part", "7", "1/3", comparison);
    shard("x2.part", "7", "2/3", comparison);
    shard("y1.part", "7", "1/3", comparison + QStringList{"--law", "pn"});
    for (int k = 0; k < 3; ++k) {
        shard(QStringLiteral("f%1.part").arg(k), "7", QStringLiteral("%1/3").arg(k),
              comparison + QStringList{"--axis", "filter=3"});
    }
    shard("g1.part", "7", "1/3", comparison + QStringList{"--axis", "filter=2"});
    const QStringList overNoise{"--compare", "-t", "2", "--over", "noise=0:4:2", "-n", "2"};
    for (int k = 0; k < 3; ++k)
        shard(QStringLiteral("o%1.part").arg(k), "7", QStringLiteral("%1/3").arg(k), overNoise);
    shard("p1.part", "7", "1/3", overNoise + QStringList{"--axis", "lag=1"});
    const QStringList radii{"--axis", "capture_radius=5:15:5"};
    for (int k = 0; k < 3; ++k)
        shard(QStringLiteral("r%1.part").arg(k), "7", QStringLiteral("%1/3").arg(k), SmallGrid + radii);
    shard("s1.part", "7", "1/3", SmallGrid + QStringList{"--axis", "capture_radius=5:10:5"});

    const Run run = sweep(QStringList{"--merge"} + parts + QStringList{"-o", "out.csv"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    // Standard error must be exactly the program's prefix, the row's message and one newline.
    QCOMPARE(QString::fromUtf8(run.err), "interception-sweep: " + error + '\n');
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));
}

// An output that is one of the parts would destroy the run it merges, and
// a resubmitted merge could not recover: refused by any name.
void TestSweepShards::mergeOntoItsInputsRefused_data()
{
    // Each row aims an output at p0.part or p1.part, directly or by another path. The message must
    // give the file's resolved name.
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("error");

    QTest::newRow("the CSV onto the first part")
            << QStringList{"-o", "p0.part"}
            << "--output: 'p0.part' is one of the files of --merge; it would be lost";
    // "./sub/../p1.part" resolves to p1.part in the run's directory, which is what the message
    // shows.
    QTest::newRow("the CSV onto a part by another name")
            << QStringList{"-o", "./sub/../p1.part"}
            << "--output: 'p1.part' is one of the files of --merge; it would be lost";
    // link.part is a symbolic link to p1.part, and the message names the target, not the link.
    QTest::newRow("the CSV onto a part through a link")
            << QStringList{"-o", "link.part"}
            << "--output: 'p1.part' is one of the files of --merge; it would be lost";
    QTest::newRow("the heatmap onto a part")
            << QStringList{"-o", "out.csv", "--heatmap", "p1.part"}
            << "--heatmap: 'p1.part' is one of the files of --merge; it would be lost";
}

// Creates sub for the "../" path and link.part before the parts exist. The link's relative target
// "p1.part" resolves inside the temporary directory once writeTwoParts has written it.
void TestSweepShards::mergeOntoItsInputsRefused()
{
    QFETCH(QStringList, outputs);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QFile::link("p1.part", dir.filePath("link.part")));
    QVERIFY(writeTwoParts(dir.path()));
    // Snapshots both parts so the test can show the refused merge left them byte for byte as they
    // were.
    const QByteArray parts[2] = {readFile(dir.filePath("p0.part")), readFile(dir.filePath("p1.part"))};
    const Run run = sweep(QStringList{"--merge", "p0.part", "p1.part"} + outputs, dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), "interception-sweep: " + error + '\n');
    QCOMPARE(readFile(dir.filePath("p0.part")), parts[0]);
    QCOMPARE(readFile(dir.filePath("p1.part")), parts[1]);
    // The heatmap row also asked for out.csv, which must not appear either.
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));
}

// What is no regular file is refused before it is read: a FIFO without a
// writer would block the merge forever, /dev/zero would be read without end.
void TestSweepShards::partsThatAreNoFilesRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("error");

    // Each of the three non-regular paths is tried both as a --merge part and as the --merge-list
    // list itself.
    for (const QString option : {"--merge", "--merge-list"}) {
        // Latin-1 bytes of the option, kept alive in `as` for the %s of the row name.
        const QByteArray as = option.toLatin1();
        QTest::addRow("FIFO without a writer, %s", as.constData())
                << option << "fifo.part" << "'fifo.part' is not a regular file";
        QTest::addRow("endless device, %s", as.constData())
                << option << "/dev/zero" << "'/dev/zero' is not a regular file";
        QTest::addRow("directory, %s", as.constData())
                << option << "sub" << "'sub' is not a regular file";
    }
}

// Uses QProcess directly rather than the sweep helper, so the wait can be bounded and the exit
// code and standard error read after it.
void TestSweepShards::partsThatAreNoFilesRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, part);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // A FIFO with mode 0600 that no process ever opens for writing. Opening it for reading would
    // wait for a writer indefinitely.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo.part")).constData(), 0600), 0);
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(SWEEP_EXECUTABLE), {option, part, "-o", "out.csv"});
    // Far below the run's own timeout: a blocked read shows here.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 2);
    // The expected message names the option the path came through, followed by the path in quotes.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             "interception-sweep: " + option + ": " + error + '\n');
}

// The parts named in a file, one path a line relative to the current
// directory, whatever bytes the names hold: the merge of the same parts.
void TestSweepShards::mergeList()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    // A space inside the name, a space before ".part", and a path through "sub/..". Lines of the
    // list must keep every byte, without trimming or normalising.
    const QStringList names{"sub/p 0.part", "p1 .part", "sub/../p2.part"};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(sweep(SmallGrid + QStringList{"--seed", "5", "--shard",
                                              QStringLiteral("%1/3").arg(k), "-o", names.at(k)},
                       dir.path())
                         .exitCode,
                 0);
    }
    writeFile(dir.filePath("parts"), names.join('\n').toUtf8()); // no newline at its end
    // The same three names given directly as --merge arguments make the reference result.
    const Run merged =
            sweep(QStringList{"--merge"} + names + QStringList{"-o", "merged.csv"}, dir.path());
    QCOMPARE(merged.exitCode, 0);
    const Run listed = sweep({"--merge-list", "parts", "-o", "listed.csv"}, dir.path());
    // Standard error, exit status and CSV must all match the direct merge.
    QCOMPARE(listed.err, merged.err);
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(readFile(dir.filePath("listed.csv")), readFile(dir.filePath("merged.csv")));
}

// A list is read with the care of a part: bounded, and every refusal one line.
void TestSweepShards::mergeListsRefused_data()
{
    // Each row writes `list` as the file "parts" next to two good parts and expects the given
    // refusal.
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("error");

    const QStringList csv{"-o", "out.csv"};
    QTest::newRow("no parts") << QByteArray() << csv << "--merge-list: 'parts' names no part files";
    // The blank line between p0.part and p1.part is the list's second line, as the message must
    // say.
    QTest::newRow("an empty line") << QByteArray("p0.part\n\np1.part\n") << csv
                                   << "--merge-list: 'parts' has an empty line (line 2)";
    QTest::newRow("a line longer than any path")
            << QByteArray("p0.part\n" + QByteArray(4096, 'p') + "\n") << csv
            << "--merge-list: 'parts' has a line longer than any path";
    // 1000001 lines of "p0.part\n", about 8 MB in all, one more than the limit. The same name
    // repeated shows the count is refused before duplicates are looked at.
    QTest::newRow("more parts than a run has shards")
            << QByteArray("p0.part\n").repeated(1000001) << csv
            << "--merge-list: 'parts' names more than 1000000 part files, more than a run has "
               "shards";
    // The missing name is reported under --merge, so paths from the list go through the same
    // reading as --merge arguments.
    QTest::newRow("a part missing") << QByteArray("p0.part\nnowhere.part\n") << csv
                                    << "--merge: 'nowhere.part' cannot be read: No such file or "
                                       "directory";
    // Sends the CSV onto the list file itself, which must be guarded like a part.
    QTest::newRow("the CSV onto the list") << QByteArray("p0.part\np1.part\n")
                                           << QStringList{"-o", "parts"}
                                           << "--output: 'parts' is one of the files of "
                                              "--merge-list; it would be lost";
}

// After the refusal, the list must be unchanged and no out.csv present; this also covers the row
// that aims -o at the list.
void TestSweepShards::mergeListsRefused()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, outputs);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(writeTwoParts(dir.path()));
    writeFile(dir.filePath("parts"), list);
    const Run run = sweep(QStringList{"--merge-list", "parts"} + outputs, dir.path());
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(QString::fromUtf8(run.err), "interception-sweep: " + error + '\n');
    // Proves the "-o parts" row did not overwrite the list it was refused for.
    QCOMPARE(readFile(dir.filePath("parts")), list);
    QVERIFY(!QFile::exists(dir.filePath("out.csv")));
}

// Expands to a main that runs every private slot of TestSweepShards. The moc include supplies the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestSweepShards)
#include "tst_sweepshards.moc"
