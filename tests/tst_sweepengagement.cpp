// One engagement of the sweep against the bench's window fed with the same
// draws: the same trajectory tick by tick, bit for bit, the same ending.

#include "exactcompare.h"
#include "movingpointwindow.h"
#include "pursuit/counterrandom.h"
#include "pursuit/laneengine.h"
#include "sweepresult.h"

#include <QSlider>
#include <QTest>

using namespace Sweep;
using namespace Tool;

class TestSweepEngagement : public QObject
{
    Q_OBJECT

private slots:
    void sameAsWindow_data();
    void sameAsWindow();
};

void TestSweepEngagement::sameAsWindow_data()
{
    QTest::addColumn<int>("coefficientPosition");
    QTest::addColumn<int>("turnPosition");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("engagement");
    QTest::addColumn<bool>("captured");

    QTest::newRow("starting gains") << 75 << 10 << quint64(1) << 0 << true;
    QTest::newRow("fast turn, later engagement") << 100 << 50 << quint64(2) << 17 << true;
    QTest::newRow("over-leading, escaped") << 200 << 100 << quint64(3) << 0 << false;
    QTest::newRow("slowest turn, pure pursuit") << 0 << 1 << quint64(4) << 5 << false;
}

void TestSweepEngagement::sameAsWindow()
{
    QFETCH(int, coefficientPosition);
    QFETCH(int, turnPosition);
    QFETCH(quint64, seed);
    QFETCH(int, engagement);
    QFETCH(bool, captured);

    // The sweep's engagement, as its cell runs it.
    const GridAxis coefficients =
            GridAxis::create(Quantities::coefficient(), coefficientPosition, coefficientPosition, 1).value();
    const GridAxis turns = GridAxis::create(Quantities::turnSpeed(), turnPosition, turnPosition, 1).value();
    const Pursuit::CellJob job = SweepResult(coefficients, turns, engagement + 1, seed).cellJob(0);
    QList<Pursuit::TickRecord> trajectory;
    const Pursuit::EngagementOutcome outcome = Pursuit::runEngagement(
            job, quint32(engagement),
            [&trajectory](const Pursuit::TickRecord &record) { trajectory.append(record); });
    QCOMPARE(outcome.captured, captured);
    QCOMPARE(outcome.ticks, trajectory.size() - 1);

    // The window, its sliders set as a user sets them, drawing from the same
    // stream, moved to each tick's draws as the sweep moves it.
    auto stream = std::make_unique<Pursuit::CounterRandomSource>(job.streamOf(quint32(engagement)));
    Pursuit::CounterRandomSource *draws = stream.get();
    MovingPointWindow window(std::move(stream));
    window.coeff_slider->setValue(coefficientPosition);
    window.turn_slider->setValue(turnPosition);
    QCOMPARE_EXACT(window.p_coeff, job.params.gain);
    QCOMPARE_EXACT(window.turn_speed, job.params.turnSpeed);
    QCOMPARE_EXACT(window.speed_x, job.engagement[Pursuit::ParameterId::InterceptorSpeed]);

    draws->seekTick(0);
    window.reset_all_positions();
    for (int tick = 0; tick < trajectory.size(); ++tick) {
        // The last tick ends the engagement: the window restarts, the trace does not.
        if (tick + 1 == trajectory.size())
            break;
        if (tick > 0) {
            draws->seekTick(quint32(tick));
            window.update_frame();
        }
        const Pursuit::TickRecord &expected = trajectory.at(tick);
        QCOMPARE_EXACT(window.current_pos_p, expected.target);
        QCOMPARE_EXACT(window.current_pos_x, expected.interceptor);
        if (tick > 0)
            QCOMPARE_EXACT(window.last_pos_x, expected.interceptorBefore);
        QCOMPARE_EXACT(window.angle_x, expected.heading);
        // Until the last tick X's trail only grows: no capture, no wrap-around.
        if (tick + 1 < trajectory.size())
            QCOMPARE(window.path_items_x.size(), tick);
    }

    draws->seekTick(quint32(trajectory.size() - 1));
    window.update_frame();
    if (captured) {
        QVERIFY(window.path_items_x.isEmpty());
        QCOMPARE_EXACT(window.current_pos_p, QPointF(50, 250));
    } else {
        QCOMPARE_EXACT(window.current_pos_p.x(), 0.0);
        QCOMPARE(window.path_items_x.size(), 1);
    }
}

QTEST_MAIN(TestSweepEngagement)
#include "tst_sweepengagement.moc"
