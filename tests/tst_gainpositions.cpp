// Slider positions below zero, from the core's mapping to the tools: each
// position's gain and stream word (the words of positions from 0 unchanged),
// ranges that the command line writes with a minus sign, and a part file of
// such a range written, read back and merged. No built-in law's slider goes
// below zero, so the tools' cases give the lead law's gain a slider that does.

#include "csvwriter.h"
#include "optiontext.h"
#include "partfile.h"
#include "sweepoptionparser.h"
#include "sweepcommand.h"
#include "sweepresult.h"

#include "pursuit/cellsliders.h"
#include "pursuit/streamcell.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Sweep;
using namespace Tool;

namespace {

// -60.0 to 60.0 in steps of 0.1, as a law's gain in degrees might take.
constexpr SliderScale Degrees{-600, 600, 10.0, 1};

// The quantity is a function-local static, built on the first call, so every call hands the same
// object to Quantities::of; its Degrees scale and Gain role make ranges read in tenths, and its
// fifth text appears in each refusal, as the rangeRefused rows show.
const Quantity &degrees()
{
    static const Pursuit::GridQuantity quantity{"deviation", "Deviation", "degrees", "deviations",
                                                "deviation the slider can take", Degrees,
                                                Pursuit::CellRole::Gain};
    return Quantities::of(quantity);
}

// The lead law's gain on the Degrees slider while it lives.
struct LeadBelowZero
{
    // Any option parsing or coefficient lookup that should see gains below zero must happen while
    // one of these is alive, so each test declares it before its first parse.
    LeadBelowZero() { Quantities::setGainScale(Matchup::standardLaw(), Degrees); }
    // Restoring CoefficientSlider on destruction also covers a QVERIFY or QCOMPARE that returns
    // early; without it, later test functions would inherit the Degrees slider.
    ~LeadBelowZero() { Quantities::setGainScale(Matchup::standardLaw(), Pursuit::CoefficientSlider); }
};

// Runs every cell of `result` on the scalar engine.
void run(SweepResult &result)
{
    // The lambda holds `result` by reference, so `result` must outlive runner.run(); the cells the
    // run returns are then stored back into it by setCells.
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setEngine(Pursuit::Engine::Scalar);
    runner.setThreadCount(1);
    result.setCells(runner.run());
}

} // namespace

// QTest runs each `_data` slot before its partner slot, once per row, and QFETCH reads that row's
// columns.
class TestGainPositions : public QObject
{
    Q_OBJECT

private slots:
    void cellOfPositions_data();
    void cellOfPositions();
    void positionsBeyondTheWordRefused_data();
    void positionsBeyondTheWordRefused();
    void axisSpans_data();
    void axisSpans();
    void negativeRange_data();
    void negativeRange();
    void rangeRefused_data();
    void rangeRefused();
    void sweepOptionsBelowZero_data();
    void sweepOptionsBelowZero();
    void negativePartsMerged();
    void runsBelowZero_data();
    void runsBelowZero();
};

void TestGainPositions::cellOfPositions_data()
{
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("turnSpeed");
    QTest::addColumn<quint32>("word");
    QTest::addColumn<double>("gainValue");

    // Words of positions from 0 are those every earlier version gave.
    QTest::newRow("from zero, as before") << 75 << 10 << quint32(0x004B000A) << 7.5;
    QTest::newRow("zero") << 0 << 1 << quint32(0x00000001) << 0.0;
    // Negative positions wrap within the upper half: -1 becomes 65536 - 1 = 0xFFFF, the same half
    // that 65535 gives in the last row.
    QTest::newRow("one below zero") << -1 << 10 << quint32(0xFFFF000A) << -0.1;
    QTest::newRow("slider's minimum") << -600 << 100 << quint32((65536 - 600) << 16 | 100) << -60.0;
    // -32768 is the lowest position a half takes, giving 0x8000.
    QTest::newRow("lowest of the word") << -32768 << 5 << quint32(0x80000005) << -3276.8;
    QTest::newRow("highest of the word") << 65535 << 65535 << quint32(0xFFFFFFFF) << 6553.5;
}

void TestGainPositions::cellOfPositions()
{
    QFETCH(int, gain);
    QFETCH(int, turnSpeed);
    QFETCH(quint32, word);
    QFETCH(double, gainValue);
    Pursuit::CellJob job;
    Pursuit::CellSliders::setAt(job, Pursuit::CellRole::Gain, Degrees, gain);
    Pursuit::CellSliders::setAt(job, Pursuit::CellRole::TurnSpeed, Pursuit::TurnSpeedSlider,
                                turnSpeed);
    // setAt fills the parameters; place writes only the packed word and reports whether both
    // positions fit.
    QVERIFY(Pursuit::CellSliders::place(job, gain, turnSpeed));
    QCOMPARE(job.cell, word);
    QCOMPARE(Pursuit::StreamCell::of(gain, turnSpeed), std::optional<std::uint32_t>(word));
    QCOMPARE(job.params.gain, gainValue);
    QCOMPARE(job.params.turnSpeed, turnSpeed / 10.0);
    // Placing a cell leaves fixedStart unset.
    QVERIFY(!job.fixedStart);
}

void TestGainPositions::positionsBeyondTheWordRefused_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    // Each of these lies one step past the accepted positions, -32768 to 65535.
    QTest::newRow("outer below") << -32769 << 0;
    QTest::newRow("inner below") << 0 << -32769;
    QTest::newRow("outer above") << 65536 << 0;
    QTest::newRow("inner above") << 0 << 65536;
}

void TestGainPositions::positionsBeyondTheWordRefused()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    Pursuit::CellJob job;
    job.cell = 12345;
    // A refused placement leaves the earlier word 12345 in place, and StreamCell::of gives no
    // word.
    QVERIFY(!Pursuit::CellSliders::place(job, outer, inner));
    QCOMPARE(job.cell, 12345u);
    QCOMPARE(Pursuit::StreamCell::of(outer, inner), std::nullopt);
}

void TestGainPositions::axisSpans_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<bool>("spans");
    QTest::newRow("across zero") << -600 << 600 << true;
    QTest::newRow("from zero, whole word") << 0 << 65535 << true;
    QTest::newRow("below zero, whole word") << -32768 << 32767 << true;
    // -1 to 65535 is 65537 positions, one more than the 65536 halves a 16-bit field holds, so two
    // positions would share a half.
    QTest::newRow("one value too many") << -1 << 65535 << false;
    QTest::newRow("below the word") << -32769 << 0 << false;
    QTest::newRow("reversed") << 5 << 4 << false;
}

void TestGainPositions::axisSpans()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(bool, spans);
    // Spanning needs first <= last, both ends inside the word, and at most 65536 positions; -32768
    // to 32767 is exactly 65536.
    QCOMPARE(Pursuit::StreamCell::spans(first, last), spans);
    if (!spans)
        return;
    // Every position of a spanning axis has a half of its own.
    QSet<quint32> halves;
    // Collecting every position's half into a set proves no two collide; -600 to 600 must give
    // 1201 distinct halves.
    for (int position = first; position <= last; ++position)
        halves.insert(Pursuit::StreamCell::half(position));
    QCOMPARE(halves.size(), last - first + 1);
}

void TestGainPositions::negativeRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("firstText");
    // Values are read in slider positions: -60 becomes -600, and the step 5 becomes 50; text(0)
    // prints one decimal as "-60.0", and value(0) is -600 / 10.
    QTest::newRow("across zero") << "-60:60:5" << -600 << 600 << 50 << "-60.0";
    // With no STEP given, the step is a single slider position.
    QTest::newRow("below zero, by one step") << "-60:-30" << -600 << -300 << 1 << "-60.0";
    QTest::newRow("single value") << "-0.5" << -5 << -5 << 1 << "-0.5";
    QTest::newRow("no digit before the point") << "-.5:.5" << -5 << 5 << 1 << "-0.5";
    QTest::newRow("step the whole slider") << "-60:60:120" << -600 << 600 << 1200 << "-60.0";
}

void TestGainPositions::negativeRange()
{
    QFETCH(QString, text);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, step);
    QFETCH(QString, firstText);
    const Checked<GridAxis> axis = OptionText::sliderRange(text, degrees());
    QVERIFY2(axis, axis.problem().c_str());
    QCOMPARE(axis->first(), first);
    QCOMPARE(axis->last(), last);
    QCOMPARE(axis->step(), step);
    QCOMPARE(axis->text(0), firstText);
    QCOMPARE(axis->value(0), first / 10.0);
}

void TestGainPositions::rangeRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("negativeSlider");
    QTest::addColumn<QString>("problem");
    const QString degreesScale = QStringLiteral("(-60.0 to 60.0 in steps of 0.1)");
    // Refusals quote the text as typed, followed by the slider's own range.
    QTest::newRow("below the slider") << "-60.1:0" << true
                                      << "'-60.1' is not a deviation the slider can take "
                                                 + degreesScale;
    QTest::newRow("off its grid") << "-0.05" << true
                                  << "'-0.05' is not a deviation the slider can take "
                                             + degreesScale;
    // Only a single leading minus is accepted, so "+5" and "--5" are refused like any other text
    // that does not read as a value.
    QTest::newRow("plus sign") << "+5" << true
                               << "'+5' is not a deviation the slider can take " + degreesScale;
    QTest::newRow("two signs") << "--5" << true
                               << "'--5' is not a deviation the slider can take " + degreesScale;
    QTest::newRow("reversed below zero")
            << "-30:-60" << true << "range -30:-60 is reversed (FROM is greater than TO)";
    QTest::newRow("negative step") << "-60:60:-5" << true
                                   << "step '-5' is not a positive multiple of 0.1";
    QTest::newRow("minus on a slider from zero")
            << "-0.5:1" << false
            << "'-0.5' is not a tracking coefficient the slider can take (0.00 to 2.00 in steps "
               "of 0.01)";
    // On a slider that starts at zero, a minus sign is refused even on zero itself.
    QTest::newRow("minus zero on a slider from zero")
            << "-0" << false
            << "'-0' is not a tracking coefficient the slider can take (0.00 to 2.00 in steps "
               "of 0.01)";
}

void TestGainPositions::rangeRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, negativeSlider);
    QFETCH(QString, problem);
    const Checked<GridAxis> axis =
            OptionText::sliderRange(text, negativeSlider ? degrees() : Quantities::coefficient());
    QVERIFY(!axis);
    QCOMPARE(QString::fromStdString(axis.problem()), problem);
}

void TestGainPositions::sweepOptionsBelowZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("gains"); // FROM:TO:STEP of the lead law's gains
    QTest::newRow("range after a space") << QStringList{"-c", "-60:60:5"} << "-60.0:60.0:5.0";
    // The equals-sign form keeps a value that starts with a minus from being read as a new option;
    // with no STEP the step is 0.1, one position.
    QTest::newRow("range after an equals sign")
            << QStringList{"--coefficients=-1.5:-0.5"} << "-1.5:-0.5:0.1";
    QTest::newRow("default") << QStringList{} << "-60.0:60.0:10.0";
    QTest::newRow("default comparison") << QStringList{"--compare"} << "-60.0:60.0:10.0";
    // A single value gives an axis whose FROM and TO are equal.
    QTest::newRow("envelope") << QStringList{"--envelope", "-c", "-0.5"} << "-0.5:-0.5:0.1";
}

void TestGainPositions::sweepOptionsBelowZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, gains);
    const LeadBelowZero belowZero;
    SweepOptionParser parser;
    QCOMPARE(parser.parse(QStringList{"interception-sweep"} + arguments),
             SweepOptionParser::Result::Run);
    const SweepOptions &options = parser.options();
    // With --compare, the lead law's gains are the first entry of compareGains rather than
    // `gains`.
    const GridAxis &lead = options.compare ? options.compareGains.front() : options.gains;
    QCOMPARE(lead.rangeText(), gains);
}

// A sweep over gains below zero in two shards: each part reads back to the
// run it came from and writes the same bytes again, and the merge of both is
// the run unsharded, CSV for CSV.
void TestGainPositions::negativePartsMerged()
{
    const LeadBelowZero belowZero;
    // Under LeadBelowZero, coefficient() reads on the Degrees scale, so "-60:60:40" becomes
    // positions -600 to 600 in steps of 400: gains -60, -20, 20 and 60.
    const Checked<GridAxis> gains = OptionText::sliderRange("-60:60:40", Quantities::coefficient());
    const Checked<GridAxis> turnSpeeds =
            OptionText::sliderRange("1:7:3", Quantities::turnSpeed());
    QVERIFY(gains && turnSpeeds);
    SweepResult whole(*gains, *turnSpeeds, 20, 5);
    run(whole);
    QSet<quint32> words;
    // Every cell must carry its own word, so sharding and merging can tell cells apart by it.
    for (int i = 0; i < whole.cellCount(); ++i)
        words.insert(whole.cellJob(i).cell);
    QCOMPARE(words.size(), whole.cellCount());
    // Cell 0 holds the lowest gain, -60.
    QCOMPARE(whole.cellJob(0).params.gain, -60.0);

    std::optional<Comparison> merged;
    for (int k = 0; k < 2; ++k) {
        // Each pass writes one of two shards, k = 0 and k = 1.
        const ShardPlan shard(k, 2);
        const QByteArray written = PartFile::write(whole, shard, "test");
        // The part file records the range in slider positions, with the minus sign kept.
        QVERIFY2(written.contains("\ncoefficients -600:600:400\n"), written.constData());
        const Checked<PartFile::Part> part = PartFile::read(written);
        QVERIFY2(part, part.problem().c_str());
        const GridAxis &read = part->grids.front().outer();
        QCOMPARE(read.first(), -600);
        QCOMPARE(read.last(), 600);
        QCOMPARE(read.step(), 400);
        // Writing the read-back part again must give identical bytes.
        QCOMPARE(PartFile::write(part->result(), part->shard, "test"), written);
        // The first part read supplies the empty result, and every part then copies each of its
        // statistics into the cell it names.
        if (!merged)
            merged = part->emptyResult();
        for (int i = 0; i < int(part->cells.size()); ++i)
            merged->cell(part->cells[i]) = part->statistics[std::size_t(i)];
    }
    // Merged shards must format to exactly the CSV of the unsharded run.
    QCOMPARE(CsvWriter::format(merged->sections().front()), CsvWriter::format(whole));
    QVERIFY(CsvWriter::format(whole).contains("\n-60.0,"));
}

void TestGainPositions::runsBelowZero_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("row"); // a row the CSV holds
    QTest::newRow("sweep") << QStringList{"-c", "-0.5:0.5"} << QByteArray("\n-0.5,1.0,");
    // Heights 50:850:400 give 50, 450 and 850.
    QTest::newRow("envelope") << QStringList{"--envelope", "-c", "-0.5", "--heights", "50:850:400"}
                              << QByteArray("\n50,50,");
    QTest::newRow("default comparison") << QStringList{"--compare"} << QByteArray("\nlead,");
}

// The whole program over gains below zero, with each kind of run.
void TestGainPositions::runsBelowZero()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, row);
    const LeadBelowZero belowZero;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("out.csv"));
    // The command's function always returns 7, so every run gets the same value from it.
    SweepCommand command([] { return quint64(7); });
    // The command must return 0 and write its CSV to the temporary path given with -o.
    QCOMPARE(command.run(QStringList{"interception-sweep", "-n", "2", "-t", "1", "-j", "1", "-o", csv}
                         + arguments),
             0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The failure message prints the whole CSV, so a missing row can be seen.
    QVERIFY2(text.contains(row), text.constData());
}

QTEST_GUILESS_MAIN(TestGainPositions)
#include "tst_gainpositions.moc"
