// The comparison of laws and targets: which gain is best at a turn speed,
// how many others are tied with it, where a law first captures 99 %, and
// the CSV that names every gain by its law.

#include "comparison.h"
#include "csvwriter.h"

#include <QTest>

using namespace Sweep;
using namespace Tool;

class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void bestGain_data();
    void bestGain();
    void smallestReachingTurnSpeed();
    void csvNamesTheGainByTheLaw_data();
    void csvNamesTheGainByTheLaw();
    void comparisonCsv();
};

namespace {

constexpr int Engagements = 100;

// A cell of `Engagements` engagements, `captured` of them at `ticks` ticks,
// the rest escaping 40 units away.
CaptureStatistics cellOf(int captured, int ticks)
{
    CaptureStatistics cell;
    for (int i = 0; i < Engagements; ++i) {
        Pursuit::EngagementOutcome outcome;
        outcome.captured = i < captured;
        outcome.ticks = outcome.captured ? ticks : 616;
        outcome.closestApproach = 40;
        cell.add(outcome);
    }
    cell.finish();
    return cell;
}

struct Cell
{
    int captured;
    int ticks;
};

// Three gains (outer) at one turn speed, against `matchup`.
SweepResult sectionOf(const QList<Cell> &cells, const Matchup &matchup = {})
{
    const GridAxis gains =
            GridAxis::create(Quantities::gain(*matchup.law), 10, 10 + 10 * (int(cells.size()) - 1), 10)
                    .value();
    SweepResult section(gains, GridAxis::create(Quantities::turnSpeed(), 20, 20, 1).value(),
                        Engagements, 1, matchup);
    for (int g = 0; g < cells.size(); ++g)
        section.cell(section.cellIndex(g, 0)) = cellOf(cells.at(g).captured, cells.at(g).ticks);
    return section;
}

} // namespace

void TestComparison::bestGain_data()
{
    QTest::addColumn<QList<Cell>>("cells"); // by gain
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("tied");

    // 95 of 100 ([0.8882, 0.9785]) against 93: the intervals overlap; 70 is far below.
    QTest::newRow("highest rate wins") << QList<Cell>{{70, 300}, {95, 400}, {93, 200}} << 1 << 1;
    QTest::newRow("equal rates: the shorter median wins")
            << QList<Cell>{{70, 300}, {95, 400}, {95, 350}} << 2 << 1;
    QTest::newRow("equal rates and medians: the smaller gain")
            << QList<Cell>{{95, 350}, {95, 350}, {20, 100}} << 0 << 1;
    // 100 of 100 ([0.963, 1]) against 99 ([0.946, 0.998]) and 90 ([0.826, 0.945]).
    QTest::newRow("every capture against one escape") << QList<Cell>{{90, 300}, {99, 300}, {100, 500}}
                                                      << 2 << 1;
    // No median is longer than any: a gain that captured nothing never wins a tie.
    QTest::newRow("nothing captured anywhere") << QList<Cell>{{0, 0}, {0, 0}, {0, 0}} << 0 << 2;
    QTest::newRow("one gain alone") << QList<Cell>{{50, 300}} << 0 << 0;
}

void TestComparison::bestGain()
{
    QFETCH(QList<Cell>, cells);
    QFETCH(int, best);
    QFETCH(int, tied);

    const BestGain found = BestGain::of(sectionOf(cells), 0);
    QCOMPARE(found.gainIndex, best);
    QCOMPARE(found.tied, tied);
}

// The best gain must capture 99 of 100 at that turn speed itself; 98 is short.
void TestComparison::smallestReachingTurnSpeed()
{
    const GridAxis gains = GridAxis::create(Quantities::coefficient(), 10, 20, 10).value();
    SweepResult section(gains, GridAxis::create(Quantities::turnSpeed(), 10, 40, 10).value(),
                        Engagements, 1);
    const int captured[2][4] = {{50, 98, 99, 100}, {97, 90, 80, 100}};
    for (int g = 0; g < 2; ++g) {
        for (int t = 0; t < 4; ++t)
            section.cell(section.cellIndex(g, t)) = cellOf(captured[g][t], 300);
    }
    QCOMPARE(Sweep::smallestReachingTurnSpeed(section), std::optional<int>(2));

    section.cell(section.cellIndex(0, 2)) = cellOf(98, 300);
    section.cell(section.cellIndex(0, 3)) = cellOf(98, 300);
    section.cell(section.cellIndex(1, 3)) = cellOf(0, 300);
    QCOMPARE(Sweep::smallestReachingTurnSpeed(section), std::nullopt);
}

void TestComparison::csvNamesTheGainByTheLaw_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<QByteArray>("header");

    QTest::newRow("lead") << "lead" << QByteArray("coefficient,turn_speed,engagements,");
    QTest::newRow("pn") << "pn" << QByteArray("navigation_constant,turn_speed,engagements,");
}

void TestComparison::csvNamesTheGainByTheLaw()
{
    QFETCH(QString, law);
    QFETCH(QByteArray, header);

    Matchup matchup;
    matchup.law = Pursuit::findLaw(law.toStdString());
    QVERIFY(matchup.law);
    const QByteArray csv = CsvWriter::format(sectionOf({{50, 300}, {60, 300}}, matchup));
    QVERIFY2(csv.startsWith(header), csv.constData());
    // The gain's values as the law's slider writes them.
    const QString first = QString::fromStdString(matchup.law->gainScale.text(10));
    QVERIFY2(csv.contains('\n' + first.toLatin1() + ",2.0,100,50,"), csv.constData());
}

// One row per turn speed of each section, the target quoted where its
// parameters hold commas.
void TestComparison::comparisonCsv()
{
    Matchup matchup;
    matchup.law = Pursuit::findLaw("pn");
    const Checked<TargetSpec::Target> weave = TargetSpec::parse("weave:period=90");
    QVERIFY(weave);
    matchup.target = weave->target;
    matchup.params = weave->params;
    const SweepResult section = sectionOf({{70, 300}, {95, 400}, {95, 350}}, matchup);
    Comparison run({section.grid()}, Engagements, 1);
    for (int i = 0; i < run.cellCount(); ++i)
        run.cell(i) = section.cell(i);

    const QByteArray csv = CsvWriter::format(run);
    QCOMPARE(csv,
             CsvWriter::comparisonHeader()
                     + "pn,\"weave:amplitude=2,period=90\",2.0,navigation_constant,3.0,100,95,"
                       "0.9500,0.8882,0.9785,350.00,7.0000,40.000,1\n");
}

QTEST_MAIN(TestComparison)
#include "tst_comparison.moc"
