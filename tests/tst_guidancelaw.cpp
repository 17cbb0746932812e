// The guidance law of interceptor X, function by function: the floored
// remainder, the limited turn, the prediction of P's position, the boosted
// step, the capture test and X's restart after a capture.

#include "exactcompare.h"
#include "pursuit/guidancelaw.h"
#include "pursuit/engagement.h"
#include "scriptedrandomsource.h"

#include <QTest>

#include <cmath>

using namespace Pursuit;

class TestGuidanceLaw : public QObject
{
    Q_OBJECT

private slots:
    void flooredRemainder_data();
    void flooredRemainder();
    void turn_data();
    void turn();
    void aim_data();
    void aim();
    void step_data();
    void step();
    void capture_data();
    void capture();
    void restartOnRightEdge();
    void navigationWithoutGain();
    void navigationCaptures();
    void navigationAcrossTheBackAxis();
};

void TestGuidanceLaw::flooredRemainder_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("expected");

    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("in range") << 10.0 << 10.0;
    QTest::newRow("one turn up") << 370.0 << 10.0;
    QTest::newRow("just below zero") << -10.0 << 350.0;
    QTest::newRow("fraction below zero") << -0.5 << 359.5;
    QTest::newRow("one and a half turns down") << -540.0 << 180.0;
    QTest::newRow("whole turns down") << -720.0 << 0.0;
    QTest::newRow("many turns down") << -3405.0 << 195.0;
    QTest::newRow("many turns up") << 3855.0 << 255.0;
    // The sum 360 - 2^-45 is halfway between two doubles and rounds to 360.
    QTest::newRow("tiny negative rounds up to 360") << -0x1p-45 << 360.0;
}

void TestGuidanceLaw::flooredRemainder()
{
    QFETCH(double, a);
    QFETCH(double, expected);
    QCOMPARE_EXACT(Pursuit::flooredRemainder360(a), expected);
}

void TestGuidanceLaw::turn_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<double>("idealAngle");
    QTest::addColumn<double>("turnSpeed");
    QTest::addColumn<double>("angleDiff");
    QTest::addColumn<double>("turned");

    // a = -170 - 20 + 180 = -10: the short way is +170, through 180.
    QTest::newRow("short way across 180") << 20.0 << -170.0 << 1.0 << 170.0 << 21.0;
    QTest::newRow("heading 900, aim due left") << 900.0 << 180.0 << 1.0 << 0.0 << 180.0;
    QTest::newRow("large positive heading") << 3630.0 << 45.0 << 1.0 << 15.0 << 3631.0;
    QTest::newRow("large negative heading") << -3630.0 << 45.0 << 1.0 << 75.0 << -3629.0;
    QTest::newRow("full turn speed") << 0.0 << 90.0 << 10.0 << 90.0 << 10.0;
    QTest::newRow("full turn speed, negative") << 0.0 << -90.0 << 10.0 << -90.0 << -10.0;
    // A snap would give the ideal angle itself (4 or -2), not a turn of 2.
    QTest::newRow("equal to turn speed: no snap") << 362.0 << 4.0 << 2.0 << 2.0 << 364.0;
    QTest::newRow("equal to turn speed, negative") << 360.0 << -2.0 << 2.0 << -2.0 << 358.0;
    QTest::newRow("below turn speed: snap") << 362.0 << 4.0 << 2.5 << 2.0 << 4.0;
    QTest::newRow("snap onto 0") << 0.5 << 0.0 << 1.0 << -0.5 << 0.0;
    QTest::newRow("aim straight behind") << 0.0 << 180.0 << 1.0 << -180.0 << -1.0;
    QTest::newRow("aim straight behind at -180") << 0.0 << -180.0 << 1.0 << -180.0 << -1.0;
    QTest::newRow("behind, tiny remainder rounds to +180")
            << 0x1p-45 << -180.0 << 1.0 << 180.0 << 1.0 + 0x1p-45;
}

void TestGuidanceLaw::turn()
{
    QFETCH(double, heading);
    QFETCH(double, idealAngle);
    QFETCH(double, turnSpeed);
    QFETCH(double, angleDiff);
    QFETCH(double, turned);

    const double diff = headingDifference(idealAngle, heading);
    QCOMPARE_EXACT(diff, angleDiff);
    QCOMPARE_EXACT(turnedHeading(heading, idealAngle, diff, turnSpeed), turned);
}

void TestGuidanceLaw::aim_data()
{
    QTest::addColumn<QPointF>("currentPosP");
    QTest::addColumn<QPointF>("lastPosP");
    QTest::addColumn<QPointF>("currentPosX");
    QTest::addColumn<double>("pCoeff");
    QTest::addColumn<double>("speedX");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QPointF>("aim");
    QTest::addColumn<double>("idealAngle");

    const QPointF origin(0, 0);
    QTest::newRow("pure pursuit with p_coeff 0")
            << QPointF(100, 0) << QPointF(98, 3) << origin << 0.0 << 3.0 << 100.0
            << QPointF(100, 0) << 0.0;
    QTest::newRow("standing target, any p_coeff")
            << QPointF(100, 0) << QPointF(100, 0) << origin << 2.0 << 3.0 << 100.0
            << QPointF(100, 0) << 0.0;
    // Prediction time 120 / 3 * 0.75 = 30 ticks at velocity (2, 6).
    QTest::newRow("leads a moving target")
            << QPointF(120, 0) << QPointF(118, -6) << origin << 0.75 << 3.0 << 120.0
            << QPointF(180, 180) << 45.0;
    // Prediction time 20 / 4 * 1 = 5 ticks at velocity (1, 0).
    QTest::newRow("speed is the divisor")
            << QPointF(20, 0) << QPointF(19, 0) << origin << 1.0 << 4.0 << 20.0
            << QPointF(25, 0) << 0.0;
    // Both divide by the floor 0.1: 200 ticks, not 400 or infinitely many.
    QTest::newRow("divisor floor for a slow X")
            << QPointF(20, 0) << QPointF(19, 0) << origin << 1.0 << 0.05 << 20.0
            << QPointF(220, 0) << 0.0;
    QTest::newRow("divisor floor for a standing X")
            << QPointF(20, 0) << QPointF(19, 0) << origin << 1.0 << 0.0 << 20.0
            << QPointF(220, 0) << 0.0;
    // Prediction time 20 / 10 * 1 = 2 ticks at velocity (-10, 0): the aim is X itself.
    QTest::newRow("aim on X gives 0")
            << QPointF(20, 0) << QPointF(30, 0) << origin << 1.0 << 10.0 << 20.0 << origin
            << 0.0;
    QTest::newRow("aim due left")
            << QPointF(50, 0) << QPointF(50, 0) << QPointF(100, 0) << 0.75 << 3.0 << 50.0
            << QPointF(50, 0) << 180.0;
    QTest::newRow("aim below: y goes first")
            << QPointF(0, 30) << QPointF(0, 30) << origin << 0.75 << 3.0 << 30.0
            << QPointF(0, 30) << 90.0;
    QTest::newRow("aim above")
            << QPointF(0, -30) << QPointF(0, -30) << origin << 0.75 << 3.0 << 30.0
            << QPointF(0, -30) << -90.0;
}

void TestGuidanceLaw::aim()
{
    QFETCH(QPointF, currentPosP);
    QFETCH(QPointF, lastPosP);
    QFETCH(QPointF, currentPosX);
    QFETCH(double, pCoeff);
    QFETCH(double, speedX);
    QFETCH(double, distance);
    QFETCH(QPointF, aim);
    QFETCH(double, idealAngle);

    GuidanceParams params;
    params.gain = pCoeff;
    EngagementParams engagement = defaultEngagementParams();
    engagement[ParameterId::InterceptorSpeed] = speedX;
    const InterceptorStep step = stepInterceptor(ExactCompare::vec(currentPosP), ExactCompare::vec(lastPosP), ExactCompare::vec(currentPosX), 0, params, engagement);
    QCOMPARE_EXACT(step.distance, distance);
    QCOMPARE_EXACT(step.aim, aim);
    QCOMPARE_EXACT(step.idealAngle, idealAngle);
}

void TestGuidanceLaw::step_data()
{
    QTest::addColumn<QPointF>("currentPosX");
    QTest::addColumn<QPointF>("currentPosP");
    QTest::addColumn<double>("angleX");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QPointF>("position");

    const QPointF origin(0, 0);
    QTest::newRow("boost at 1600") << origin << QPointF(1600, 0) << 0.0 << 0.0 << QPointF(6, 0);
    QTest::newRow("boost at 1200") << origin << QPointF(1200, 0) << 0.0 << 0.0 << QPointF(4.5, 0);
    QTest::newRow("no boost at 800") << origin << QPointF(800, 0) << 0.0 << 0.0 << QPointF(3, 0);
    QTest::newRow("no boost near") << origin << QPointF(20, 0) << 0.0 << 0.0 << QPointF(3, 0);
    // The boost is taken from the whole distance, 1600, not from one component.
    QTest::newRow("boost on a diagonal") << origin << QPointF(960, -1280) << -53.0
                                         << -53.13010235415598 << QPointF(3.6, -4.8);
    QTest::newRow("heading 900 snaps to 180")
            << QPointF(100, 0) << QPointF(50, 0) << 900.0 << 180.0 << QPointF(97, 0);
    QTest::newRow("limited turn down")
            << origin << QPointF(0, 100) << 0.0 << 1.0
            << QPointF(2.999543085469174, 0.052357219311850535);
    QTest::newRow("aim behind turns to smaller angles")
            << origin << QPointF(-100, 0) << 0.0 << -1.0
            << QPointF(2.999543085469174, -0.052357219311850535);
}

void TestGuidanceLaw::step()
{
    QFETCH(QPointF, currentPosX);
    QFETCH(QPointF, currentPosP);
    QFETCH(double, angleX);
    QFETCH(double, heading);
    QFETCH(QPointF, position);

    const InterceptorStep step =
            stepInterceptor(ExactCompare::vec(currentPosP), ExactCompare::vec(currentPosP), ExactCompare::vec(currentPosX), angleX, GuidanceParams());
    // Headings from atan2 and steps through cos and sin are compared to a
    // relative 1e-12 (absolute near zero); the whole-degree cases are exact.
    QCOMPARE(step.heading, heading);
    if (heading == std::round(heading))
        QCOMPARE_EXACT(step.heading, heading);
    QCOMPARE(ExactCompare::point(step.position), position);
    QVERIFY(!step.intercepted);
}

void TestGuidanceLaw::capture_data()
{
    QTest::addColumn<QPointF>("currentPosP");
    QTest::addColumn<double>("angleX");
    QTest::addColumn<bool>("intercepted");
    QTest::addColumn<QPointF>("position");

    // X stands at the origin; P stands still.
    QTest::newRow("distance exactly 10") << QPointF(6, 8) << 53.0 << false
                                         << QPointF(1.8, 2.4);
    QTest::newRow("distance 9.9") << QPointF(9.9, 0) << 0.0 << true << QPointF(3, 0);
    QTest::newRow("on top of P") << QPointF(0, 0) << 0.0 << true << QPointF(3, 0);
    // Decided before X's step: 12 is no capture although X ends 9 away...
    QTest::newRow("close only after the step") << QPointF(12, 0) << 0.0 << false << QPointF(3, 0);
    // ... and 9 is one although X turns away and ends farther off.
    QTest::newRow("close only before the step")
            << QPointF(-9, 0) << 0.0 << true
            << QPointF(2.999543085469174, -0.052357219311850535);
}

void TestGuidanceLaw::capture()
{
    QFETCH(QPointF, currentPosP);
    QFETCH(double, angleX);
    QFETCH(bool, intercepted);
    QFETCH(QPointF, position);

    const QPointF origin(0, 0);
    const InterceptorStep step =
            stepInterceptor(ExactCompare::vec(currentPosP), ExactCompare::vec(currentPosP), ExactCompare::vec(origin), angleX, GuidanceParams());
    QCOMPARE(step.intercepted, intercepted);
    QCOMPARE(ExactCompare::point(step.position), position); // X steps in a capturing tick too
}

void TestGuidanceLaw::restartOnRightEdge()
{
    ScriptedRandomSource random;
    random.u(0.5).u(0).u(0x1.fffffffffffffp-1);
    const SceneSize scene{1280, 880};
    // The largest u below 1 stays below the bottom edge.
    for (const double height : {440.0, 0.0, 880 - 0x1p-43}) {
        Engagement run(scene, random);
        RunState start;
        start.currentPosP = start.lastPosP = {600, 300};
        start.currentPosX = start.lastPosX = {605, 300};
        start.angleX = 0;
        run.setState(start);
        const InterceptorAdvance advance = run.advanceInterceptor();
        const RunState &state = run.state();
        QVERIFY(advance.intercepted);
        // The capturing step is still drawn, from X's old position.
        QCOMPARE_EXACT(advance.from, QPointF(605, 300));
        QCOMPARE_EXACT(state.currentPosX, QPointF(1280, height));
        QCOMPARE_EXACT(state.lastPosX, state.currentPosX);
        QCOMPARE_EXACT(state.angleX, 180.0);
        QCOMPARE_EXACT(state.currentPosP, QPointF(50, 250));
        QCOMPARE_EXACT(state.lastPosP, QPointF(50, 250));
    }
    QCOMPARE(random.log().size(), 3);
    QCOMPARE(random.pending(), 0);
}

namespace {

// An engagement of proportional navigation with navigation constant `n`.
struct NavigationRun
{
    NavigationRun(double n, double turnSpeed, Vec2 target, Vec2 interceptor,
                  std::unique_ptr<RandomSource> fallback = nullptr)
        : random(std::move(fallback)), run({1280, 880}, random, GuidanceParams{n, turnSpeed})
    {
        run.setLaw(findLaw("pn")->id);
        RunState state;
        state.currentPosP = state.lastPosP = target;
        state.currentPosX = state.lastPosX = interceptor;
        state.angleX = 180;
        run.setState(state);
        run.startApproach();
    }

    ScriptedRandomSource random;
    Engagement run;
};

} // namespace

// With N = 0 the interceptor never turns, whatever the line of sight does.
void TestGuidanceLaw::navigationWithoutGain()
{
    NavigationRun pn(0, 10, {50, 200}, {1280, 700});
    for (int tick = 1; tick <= 100; ++tick) {
        pn.random.step(0, 0); // no jitter: P on a straight line
        const TickOutcome outcome = pn.run.tick();
        QVERIFY(!outcome.intercepted && !outcome.wrapped);
        QCOMPARE_EXACT(pn.run.state().angleX, 180.0);
    }
}

// A large N with a turn speed of 180 captures a target on a straight line
// from an offset start.
void TestGuidanceLaw::navigationCaptures()
{
    // The capture's restart draws X's new height from the fallback.
    NavigationRun pn(8, 180, {50, 200}, {1280, 700}, std::make_unique<EngineRandomSource>(1));
    for (int tick = 1; tick <= 616; ++tick) {
        pn.random.step(0, 0);
        const TickOutcome outcome = pn.run.tick();
        QVERIFY(!outcome.wrapped);
        if (outcome.intercepted)
            return;
    }
    QFAIL("no capture before P crossed the scene");
}

// The line of sight crossing +-180 degrees between two ticks is a turn of a
// degree or so, not of almost a full circle.
void TestGuidanceLaw::navigationAcrossTheBackAxis()
{
    NavigationRun pn(1, 10, {-2, 1}, {100, 0});
    pn.random.step(0.5, 0).step(0.5, -4);
    pn.run.tick(); // P at (0, 1): sight just below 180, the first tick does not turn
    QCOMPARE_EXACT(pn.run.state().angleX, 180.0);
    const Vec2 x = pn.run.state().currentPosX;
    pn.run.tick(); // P at (2, -1): sight just above -180
    const double before = std::atan2(1.0, -100.0) * 180 / Pi;
    const double after = std::atan2(-1.0, 2 - x.x) * 180 / Pi;
    QCOMPARE(pn.run.state().angleX, 180.0 + (after - before + 360));
    QVERIFY(pn.run.state().angleX > 180 && pn.run.state().angleX < 182);
}

QTEST_APPLESS_MAIN(TestGuidanceLaw)
#include "tst_guidancelaw.moc"
