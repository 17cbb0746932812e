// The comparison of laws and targets: which gain is best at a turn speed,
// how many others are tied with it, that the chosen gain is measured on a
// second set of engagements with streams of its own, where a law first
// reaches 99 % by its interval's lower end, and the CSV that names every
// gain by its law.

#include "comparison.h"
#include "csvwriter.h"

#include <QTest>

using namespace Sweep;
using namespace Tool;
using Pursuit::Run::Ranking;

class TestComparison : public QObject
{
    Q_OBJECT

private slots:
    void bestGain_data();
    void bestGain();
    void reachesByTheLowerBound_data();
    void reachesByTheLowerBound();
    void estimateHasStreamsOfItsOwn();
    void smallestReachingTurnSpeed();
    void csvNamesTheGainByTheLaw_data();
    void csvNamesTheGainByTheLaw();
    void comparisonCsv();
    void overAParameter();
    void fixedParametersNamed_data();
    void fixedParametersNamed();
};

namespace {

constexpr int Engagements = 100;

// A cell of `engagements` engagements, `captured` of them at `ticks` ticks,
// the rest escaping 40 units away; each with control effort `effort`.
CaptureStatistics cellOf(int captured, int ticks, int engagements = Engagements, double effort = 0)
{
    CaptureStatistics cell;
    for (int i = 0; i < engagements; ++i) {
        Pursuit::EngagementOutcome outcome;
        outcome.captured = i < captured;
        outcome.ticks = outcome.captured ? ticks : 616;
        outcome.closestApproach = 40;
        outcome.effort = effort;
        cell.add(outcome);
    }
    cell.finish();
    return cell;
}

struct Cell
{
    int captured;
    int ticks;
    double effort = 0;
};

// Three gains (outer) at one turn speed, against `matchup`; or at one level
// of `over`, a parameter, at that turn speed.
// With `fixed`, those parameters are fixed for every cell.
SweepResult sectionOf(const QList<Cell> &cells, const Matchup &matchup = {},
                      const std::optional<GridAxis> &over = std::nullopt,
                      const std::vector<GridAxis> &fixed = {})
{
    const GridAxis gains =
            GridAxis::create(Quantities::gain(*matchup.law), 10, 10 + 10 * (int(cells.size()) - 1), 10)
                    .value();
    const GridAxis turnSpeed = GridAxis::create(Quantities::turnSpeed(), 20, 20, 1).value();
    std::vector<GridAxis> settings = fixed;
    if (over)
        settings.insert(settings.begin(), turnSpeed);
    SweepResult section(Grid::create(gains, over.value_or(turnSpeed), settings,
                                     Pursuit::StreamKey::SweepCell, matchup),
                        Engagements, 1);
    for (int g = 0; g < cells.size(); ++g)
        section.cell(section.cellIndex(g, 0)) = cellOf(cells.at(g).captured, cells.at(g).ticks, Engagements,
                                                            cells.at(g).effort);
    return section;
}

// A comparison of the one section of `selection`, its cells those of
// `selection` on the first set and those of `estimate` on the second.
Comparison comparisonOf(const SweepResult &selection, const SweepResult &estimate)
{
    Comparison run({selection.grid()}, selection.engagementsPerCell(), 1);
    for (int i = 0; i < selection.cellCount(); ++i) {
        run.cell(i) = selection.cell(i);
        run.cell(selection.cellCount() + i) = estimate.cell(i);
    }
    return run;
}

} // namespace

void TestComparison::bestGain_data()
{
    QTest::addColumn<QList<Cell>>("cells"); // by gain
    QTest::addColumn<int>("best");
    QTest::addColumn<int>("tied");
    QTest::addColumn<Ranking>("ranking");
    constexpr Ranking Effort = Ranking::CaptureThenEffort;
    constexpr Ranking Time = Ranking::CaptureThenTime;

    // 95 of 100 ([0.8882, 0.9785]) against 93: the intervals overlap; 70 is far below.
    QTest::newRow("highest rate wins") << QList<Cell>{{70, 300}, {95, 400}, {93, 200}} << 1 << 1 << Time;
    QTest::newRow("equal rates: the shorter median wins")
            << QList<Cell>{{70, 300}, {95, 400}, {95, 350}} << 2 << 1 << Time;
    QTest::newRow("equal rates and medians: the smaller gain")
            << QList<Cell>{{95, 350}, {95, 350}, {20, 100}} << 0 << 1 << Time;
    // 100 of 100 ([0.963, 1]) against 99 ([0.946, 0.998]) and 90 ([0.826, 0.945]).
    QTest::newRow("every capture against one escape") << QList<Cell>{{90, 300}, {99, 300}, {100, 500}}
                                                      << 2 << 1 << Time;
    // No median is longer than any: a gain that captured nothing never wins a tie.
    QTest::newRow("nothing captured anywhere") << QList<Cell>{{0, 0}, {0, 0}, {0, 0}} << 0 << 2 << Time;
    QTest::newRow("one gain alone") << QList<Cell>{{50, 300}} << 0 << 0 << Time;
    // Ranked by effort: among equal captures the smaller mean effort, before the time.
    QTest::newRow("by effort: the smaller effort before the shorter median")
            << QList<Cell>{{95, 400, 120}, {95, 350, 300}, {70, 100, 10}} << 0 << 1 << Effort;
    QTest::newRow("by effort: more captures still win")
            << QList<Cell>{{95, 400, 500}, {99, 400, 900}} << 1 << 1 << Effort;
    QTest::newRow("by effort: equal efforts go by the median")
            << QList<Cell>{{95, 400, 100}, {95, 350, 100}} << 1 << 1 << Effort;
}

void TestComparison::bestGain()
{
    QFETCH(QList<Cell>, cells);
    QFETCH(int, best);
    QFETCH(int, tied);
    QFETCH(Ranking, ranking);

    const BestGain found = BestGain::of(sectionOf(cells), 0, ranking);
    QCOMPARE(found.gainIndex, best);
    QCOMPARE(found.tied, tied);
}

void TestComparison::reachesByTheLowerBound_data()
{
    QTest::addColumn<int>("captured");
    QTest::addColumn<int>("engagements");
    QTest::addColumn<bool>("reached");

    // Every capture of 20: the interval's lower end is 0.839.
    QTest::newRow("20 of 20") << 20 << 20 << false;
    QTest::newRow("99 of 100") << 99 << 100 << false;
    // The fewest engagements that can reach 0.99: 381 of 381 (0.99002);
    // 380 of 380 falls short (0.98999).
    QTest::newRow("380 of 380") << 380 << 380 << false;
    QTest::newRow("381 of 381") << 381 << 381 << true;
    QTest::newRow("499 of 500") << 499 << 500 << false;
    QTest::newRow("500 of 500") << 500 << 500 << true;
    QTest::newRow("997 of 1000") << 997 << 1000 << true;
    QTest::newRow("996 of 1000") << 996 << 1000 << false;
    QTest::newRow("no engagement") << 0 << 0 << false;
}

void TestComparison::reachesByTheLowerBound()
{
    QFETCH(int, captured);
    QFETCH(int, engagements);
    QFETCH(bool, reached);

    QCOMPARE(Sweep::reaches(cellOf(captured, 300, engagements)), reached);
}

// The second set's cells come after all the first's, at the same grid
// positions with the same law and target, on streams of another kind; a
// sweep has no second set.
void TestComparison::estimateHasStreamsOfItsOwn()
{
    Matchup pn;
    pn.law = Pursuit::findLaw("pn");
    const GridAxis turnSpeeds = GridAxis::create(Quantities::turnSpeed(), 10, 30, 10).value();
    const Grid lead = Grid::gains(GridAxis::create(Quantities::coefficient(), 50, 70, 10).value(),
                                  turnSpeeds);
    const Grid navigation = Grid::gains(
            GridAxis::create(Quantities::gain(*pn.law), 20, 30, 10).value(), turnSpeeds, pn);
    const Comparison run({lead, navigation}, Engagements, 7);
    const int perSet = lead.cellCount() + navigation.cellCount();
    QCOMPARE(run.cellCount(), 2 * perSet);
    for (int i = 0; i < perSet; ++i) {
        const Pursuit::CellJob selection = run.cellJob(i);
        const Pursuit::CellJob estimate = run.cellJob(perSet + i);
        QCOMPARE(selection.domain, Pursuit::StreamKey::SweepCell);
        QCOMPARE(estimate.domain, Pursuit::StreamKey::EstimateCell);
        QCOMPARE(estimate.cell, selection.cell);
        QCOMPARE(estimate.law, selection.law);
        QCOMPARE(estimate.params.gain, selection.params.gain);
        QCOMPARE(estimate.params.turnSpeed, selection.params.turnSpeed);
        QCOMPARE(estimate.engagements, selection.engagements);
    }
    QCOMPARE(Comparison(SweepResult(lead, Engagements, 7)).cellCount(), lead.cellCount());
}

// A turn speed counts when the gain chosen on the first set reaches 99 %
// on the second; another gain's record on the second set does not count,
// and neither does the chosen one's on the first.
void TestComparison::smallestReachingTurnSpeed()
{
    constexpr int Many = 400;
    const GridAxis gains = GridAxis::create(Quantities::coefficient(), 10, 20, 10).value();
    const GridAxis turns = GridAxis::create(Quantities::turnSpeed(), 10, 30, 10).value();
    const auto sectionOf = [&](const int (&captured)[2][3]) {
        SweepResult section(gains, turns, Many, 1);
        for (int g = 0; g < 2; ++g) {
            for (int t = 0; t < 3; ++t)
                section.cell(section.cellIndex(g, t)) = cellOf(captured[g][t], 300, Many);
        }
        return section;
    };
    // At turn speed 0 the first set chooses gain 0, which falls short on
    // the second, where gain 1 would reach; at 1 it chooses gain 1, which reaches.
    const SweepResult selection = sectionOf({{400, 390, 0}, {399, 400, 0}});
    const Comparison reaching = comparisonOf(selection, sectionOf({{399, 400, 0}, {400, 400, 0}}));
    QCOMPARE(Sweep::smallestReachingTurnSpeed(reaching, 0), std::optional<int>(1));
    const Comparison shortOf = comparisonOf(selection, sectionOf({{399, 400, 0}, {400, 399, 0}}));
    QCOMPARE(Sweep::smallestReachingTurnSpeed(shortOf, 0), std::nullopt);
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
// parameters hold commas: the gain chosen on the first set with its rate
// there, and every other figure its own on the second set, though another
// gain does better there; comment lines above the header say so.
void TestComparison::comparisonCsv()
{
    Matchup matchup;
    matchup.law = Pursuit::findLaw("pn");
    const Checked<TargetSpec::Target> weave = TargetSpec::parse("weave:period=90");
    QVERIFY(weave);
    matchup.target = weave->target;
    matchup.params = weave->params;
    const Comparison run = comparisonOf(sectionOf({{70, 300}, {95, 400}, {95, 350}}, matchup),
                                        sectionOf({{99, 250}, {60, 300}, {90, 320}}, matchup));

    const QByteArray csv = CsvWriter::format(run);
    QCOMPARE(csv,
             CsvWriter::comparisonProvenance(run) + CsvWriter::comparisonHeader(run)
                     + "pn,\"weave:amplitude=2,period=90\",2.0,navigation_constant,3.0,95,0.9500,"
                       "100,90,0.9000,0.8256,0.9448,no,320.00,6.4000,40.000,1\n");
    const QList<QByteArray> comments = CsvWriter::comparisonProvenance(run).split('\n');
    QCOMPARE(comments.size(), 3); // two lines and the empty rest
    QVERIFY(comments.at(0).startsWith("# ") && comments.at(1).startsWith("# "));
    QVERIFY2(comments.at(0).contains("chosen on one set of 100 engagements per cell and measured "
                                     "on a second independent set of 100"),
             comments.at(0).constData());
    // Without commas: cut and column split only the table.
    QVERIFY2(!comments.at(0).contains(',') && !comments.at(1).contains(','),
             CsvWriter::comparisonProvenance(run).constData());
}

// Over a parameter, the rows are its levels: its name heads their column,
// and the comments, the report and the picture name it and the one turn
// speed.
void TestComparison::overAParameter()
{
    const GridAxis noise =
            GridAxis::create(Quantities::parameter(*Pursuit::findEngagementParameter("noise")),
                             200, 200, 1)
                    .value();
    const Comparison run =
            comparisonOf(sectionOf({{70, 300}, {95, 400}, {95, 350}}, {}, noise),
                         sectionOf({{99, 250}, {60, 300}, {90, 320}}, {}, noise));
    QVERIFY(run.isOverParameter());
    const QByteArray csv = CsvWriter::format(run);
    QVERIFY2(csv.startsWith("# interception-sweep --compare --over noise at turn speed 2.0: "),
             csv.constData());
    QVERIFY2(csv.contains("\nlaw,target,noise,gain_name,best_gain,"), csv.constData());
    QVERIFY2(csv.contains("\nlead,drift,2.00,coefficient,0.30,95,0.9500,100,90,0.9000,"),
             csv.constData());
    QVERIFY(reachedReport(run, "p").endsWith("p: the levels of seeker noise at which the best "
                                             "gain reaches 99 %:\n  lead against drift: none "
                                             "of 2.00 to 2.00\n"));
    QVERIFY(pictureSubtitle(run).startsWith("At each seeker noise the law's best gain"));
}

namespace {

GridAxis parameterAt(const char *name, double value)
{
    return GridAxis::single(Quantities::parameter(*Pursuit::findEngagementParameter(name)), value);
}

} // namespace

// The parameters fixed for every cell, after the one turn speed of a
// comparison over a parameter, with their units: in the first comment
// line, the report's first line and the picture's title (heldValues).
void TestComparison::fixedParametersNamed_data()
{
    QTest::addColumn<std::optional<GridAxis>>("over");
    QTest::addColumn<std::vector<GridAxis>>("fixed");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("csvStart");

    QTest::newRow("over the turn speed, none fixed")
            << std::optional<GridAxis>() << std::vector<GridAxis>{} << ""
            << "# interception-sweep --compare: the best gain";
    QTest::newRow("over the turn speed, one fixed")
            << std::optional<GridAxis>() << std::vector<GridAxis>{parameterAt("capture_radius", 40)}
            << "capture radius 40.0 scene units"
            << "# interception-sweep --compare at capture radius 40.0 scene units: the best gain";
    QTest::newRow("over a parameter, none fixed")
            << std::optional<GridAxis>(parameterAt("noise", 2)) << std::vector<GridAxis>{}
            << "turn speed 2.0"
            << "# interception-sweep --compare --over noise at turn speed 2.0: the best gain";
    QTest::newRow("over a parameter, two fixed")
            << std::optional<GridAxis>(parameterAt("noise", 2))
            << std::vector<GridAxis>{parameterAt("filter", 3), parameterAt("delay", 2)}
            << "turn speed 2.0, rate filter 3.0 ticks, seeker delay 2 ticks"
            << "# interception-sweep --compare --over noise at turn speed 2.0; rate filter 3.0 "
               "ticks; seeker delay 2 ticks: the best gain";
}

void TestComparison::fixedParametersNamed()
{
    QFETCH(std::optional<GridAxis>, over);
    QFETCH(std::vector<GridAxis>, fixed);
    QFETCH(QString, held);
    QFETCH(QString, csvStart);

    const QList<Cell> cells{{70, 300}, {95, 400}};
    const Comparison run = comparisonOf(sectionOf(cells, {}, over, fixed),
                                        sectionOf(cells, {}, over, fixed));
    QCOMPARE(run.fixedParameters().size(), fixed.size());
    QCOMPARE(heldValues(run), held);
    const QByteArray csv = CsvWriter::format(run);
    QVERIFY2(csv.startsWith(csvStart.toUtf8()), csv.constData());
    // Comment lines hold no commas: cut and column split only the table.
    for (const QByteArray &line : csv.split('\n')) {
        if (line.startsWith('#'))
            QVERIFY2(!line.contains(','), line.constData());
    }
    const QString report = reachedReport(run, "p");
    const QString reportStart = fixed.empty() ? QStringLiteral("p: the best gain")
                                              : "p: at " + held + "; the best gain";
    QVERIFY2(report.startsWith(reportStart), qPrintable(report));
    // Every cell runs at the fixed values.
    for (int i = 0; i < run.cellCount(); ++i) {
        const Pursuit::CellJob job = run.cellJob(i);
        for (const GridAxis &setting : fixed)
            QCOMPARE(job.engagement[setting.quantity().core->parameter], setting.value(0));
    }
}

QTEST_MAIN(TestComparison)
#include "tst_comparison.moc"
