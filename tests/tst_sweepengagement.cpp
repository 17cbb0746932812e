// One engagement of the sweep against the bench's window fed with the same
// draws: the same trajectory tick by tick, the same ending, the same number
// of draws.

#include "engagementtrial.h"
#include "exactcompare.h"
#include "movingpointwindow.h"
#include "pursuit/randomsource.h"
#include "scriptedrandomsource.h"
#include "slideraxis.h"
#include "sweeprunner.h"

#include <QGraphicsLineItem>
#include <QSlider>
#include <QTest>

using namespace Sweep;

namespace {

struct TickState
{
    QPointF currentPosP;
    QPointF lastPosP;
    QPointF currentPosX;
    QPointF lastPosX;
    double angleX;
};

// A script that replays every draw of `log`, in order.
std::unique_ptr<ScriptedRandomSource> replay(const QList<ScriptedRandomSource::Draw> &log)
{
    auto script = std::make_unique<ScriptedRandomSource>();
    for (const ScriptedRandomSource::Draw &draw : log) {
        if (draw.kind == ScriptedRandomSource::Draw::Uniform)
            script->u(draw.value);
        else
            script->k(int(draw.value));
    }
    return script;
}

} // namespace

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
    QTest::addColumn<bool>("captured");

    QTest::newRow("starting gains") << 75 << 10 << quint64(1) << true;
    QTest::newRow("fast turn, captured") << 100 << 50 << quint64(2) << true;
    QTest::newRow("over-leading, escaped") << 200 << 100 << quint64(3) << false;
    QTest::newRow("slowest turn, pure pursuit") << 0 << 1 << quint64(4) << false;
}

void TestSweepEngagement::sameAsWindow()
{
    QFETCH(int, coefficientPosition);
    QFETCH(int, turnPosition);
    QFETCH(quint64, seed);
    QFETCH(bool, captured);

    // The tool's engagement, drawing from a seeded engine through a recorder.
    const SliderAxis coefficients =
            SliderAxis::create(CoefficientSlider, coefficientPosition, coefficientPosition, 1).value();
    const SliderAxis turns = SliderAxis::create(TurnSpeedSlider, turnPosition, turnPosition, 1).value();
    Pursuit::GuidanceParams params;
    params.coefficient = coefficients.value(0);
    params.turnSpeed = turns.value(0);
    ScriptedRandomSource recorder(std::make_unique<Pursuit::EngineRandomSource>(seed));
    Pursuit::Engagement engagement(Pursuit::SceneSize(), recorder,
                                   params);
    QList<TickState> trajectory;
    const TrialOutcome outcome = EngagementTrial::run(
            engagement, [&trajectory](const Pursuit::Engagement &e, const Pursuit::TickOutcome &) {
                const Pursuit::RunState &s = e.state();
                trajectory.append({s.currentPosP, s.lastPosP, s.currentPosX, s.lastPosX, s.angleX});
            });
    QCOMPARE(outcome.captured, captured);
    QCOMPARE(outcome.ticks, trajectory.size());

    // The window, its sliders set as a user sets them, replaying the same draws.
    auto script = replay(recorder.log());
    ScriptedRandomSource *draws = script.get();
    MovingPointWindow window(std::move(script));
    window.coeff_slider->setValue(coefficientPosition);
    window.turn_slider->setValue(turnPosition);
    QCOMPARE_EXACT(window.p_coeff, params.coefficient);
    QCOMPARE_EXACT(window.turn_speed, params.turnSpeed);
    QCOMPARE_EXACT(window.speed_x, params.speed);

    window.reset_all_positions();
    for (int tick = 0; tick < trajectory.size(); ++tick) {
        window.update_frame();
        const TickState &expected = trajectory.at(tick);
        QCOMPARE_EXACT(window.current_pos_p, expected.currentPosP);
        QCOMPARE_EXACT(window.last_pos_p, expected.lastPosP);
        QCOMPARE_EXACT(window.current_pos_x, expected.currentPosX);
        QCOMPARE_EXACT(window.last_pos_x, expected.lastPosX);
        QCOMPARE_EXACT(window.angle_x, expected.angleX);
        // Until the last tick X's trail only grows: no capture, no wrap-around.
        if (tick + 1 < trajectory.size())
            QCOMPARE(window.path_items_x.size(), tick + 1);
    }

    if (captured) {
        QVERIFY(window.path_items_x.isEmpty());
        QCOMPARE_EXACT(window.current_pos_p, QPointF(50, 250));
    } else {
        QCOMPARE_EXACT(window.current_pos_p.x(), 0.0);
        QCOMPARE(window.path_items_x.size(), 1);
    }
    QCOMPARE(draws->pending(), 0);
}

QTEST_MAIN(TestSweepEngagement)
#include "tst_sweepengagement.moc"

