// The motion of target P: its draws, its step, and the wrap-around at the
// right edge that restarts interceptor X.

#include "exactcompare.h"
#include "pursuit/engagement.h"
#include "scriptedrandomsource.h"

#include <QTest>

#include <cmath>

using namespace Pursuit;

namespace {

// The scene that every expectation below is worked out for.
constexpr SceneSize Scene{1280, 880};
constexpr double LargestU = 0x1.fffffffffffffp-1; // the largest double below 1

// P's step from `start` through the engagement's target half: its segment,
// whether it wrapped and where X then stands.
struct TargetStep
{
    QPointF last;
    QPointF current;
    bool wrapped = false;
    QPointF interceptorStart;
};

TargetStep stepTarget(const QPointF &start, RandomSource &random)
{
    Engagement run(Scene, random);
    RunState state = run.state();
    state.currentPosP = state.lastPosP = ExactCompare::vec(start);
    run.setState(state);
    const TargetAdvance advance = run.advanceTarget();
    return {ExactCompare::point(advance.from), ExactCompare::point(advance.to), advance.wrapped,
            ExactCompare::point(run.state().currentPosX)};
}

} // namespace

class TestTargetMotion : public QObject
{
    Q_OBJECT

private slots:
    void step_data();
    void step();
    void wrapAround_data();
    void wrapAround();
    void wrapSeenByLaw();
    void manoeuvringSteps_data();
    void manoeuvringSteps();
};

void TestTargetMotion::step_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("k");
    QTest::addColumn<QPointF>("end");

    QTest::newRow("jitter down the screen") << QPointF(100, 300) << 0.5 << 2 << QPointF(102, 301);
    QTest::newRow("jitter up the screen") << QPointF(100, 300) << 0.25 << -4 << QPointF(102, 299);
    QTest::newRow("k = 0 moves exactly (2, 0)")
            << QPointF(100.5, 300.25) << LargestU << 0 << QPointF(102.5, 300.25);
    QTest::newRow("u = 0 moves exactly (2, 0)") << QPointF(100, 300) << 0.0 << 4 << QPointF(102, 300);
    QTest::newRow("ends on the edge: no wrap")
            << QPointF(1278, 500) << 0.5 << 1 << QPointF(1280, 500.5);
    QTest::newRow("far above the scene") << QPointF(500, -1000) << 0.5 << -4 << QPointF(502, -1002);
    QTest::newRow("far below the scene") << QPointF(500, 5000) << 0.75 << 4 << QPointF(502, 5003);
}

void TestTargetMotion::step()
{
    QFETCH(QPointF, start);
    QFETCH(double, u);
    QFETCH(int, k);
    QFETCH(QPointF, end);

    ScriptedRandomSource random; // no fallback: a third draw fails the test
    random.step(u, k);
    const TargetStep step = stepTarget(start, random);

    QCOMPARE_EXACT(step.last, start);
    QCOMPARE_EXACT(step.current, end);
    QVERIFY(!step.wrapped);

    // Exactly two draws: u, then k on the closed interval [-4, 4].
    const QList<ScriptedRandomSource::Draw> &draws = random.log();
    QCOMPARE(draws.size(), 2);
    QCOMPARE(draws.at(0).kind, ScriptedRandomSource::Draw::Uniform);
    QCOMPARE(draws.at(1).kind, ScriptedRandomSource::Draw::Integer);
    QCOMPARE(draws.at(1).low, -4);
    QCOMPARE(draws.at(1).high, 4);
}

void TestTargetMotion::wrapAround_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("uX");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("interceptorStart");

    QTest::newRow("from the edge to 1282")
            << QPointF(1280, 500) << 0.5 << 2 << 0.5 << QPointF(0, 501) << QPointF(1280, 440);
    QTest::newRow("just past the edge")
            << QPointF(1278.5, 300) << 0.25 << 0 << 0.0 << QPointF(0, 300) << QPointF(1280, 0);
    QTest::newRow("height outside the scene kept")
            << QPointF(1280, -50) << 0.5 << -2 << 0.75 << QPointF(0, -51) << QPointF(1280, 660);
    QTest::newRow("largest u places X above the bottom edge")
            << QPointF(1280, 900) << 0.5 << 3 << LargestU << QPointF(0, 901.5)
            << QPointF(1280, 880 - 0x1p-43);
}

void TestTargetMotion::wrapAround()
{
    QFETCH(QPointF, start);
    QFETCH(double, u);
    QFETCH(int, k);
    QFETCH(double, uX);
    QFETCH(QPointF, end);
    QFETCH(QPointF, interceptorStart);

    ScriptedRandomSource random;
    random.step(u, k).u(uX);
    const TargetStep step = stepTarget(start, random);

    QVERIFY(step.wrapped);
    QCOMPARE_EXACT(step.current, end);
    // The trail segment of this tick has length zero: none spans the scene.
    QCOMPARE_EXACT(step.last, end);
    QCOMPARE_EXACT(step.interceptorStart, interceptorStart);

    // A third draw, uniform, after u and k.
    const QList<ScriptedRandomSource::Draw> &draws = random.log();
    QCOMPARE(draws.size(), 3);
    QCOMPARE(draws.at(0).kind, ScriptedRandomSource::Draw::Uniform);
    QCOMPARE(draws.at(1).kind, ScriptedRandomSource::Draw::Integer);
    QCOMPARE(draws.at(2).kind, ScriptedRandomSource::Draw::Uniform);
}

void TestTargetMotion::wrapSeenByLaw()
{
    ScriptedRandomSource random;
    Engagement engagement(Scene, random);
    RunState state;
    state.currentPosP = {1280, 440};
    state.lastPosP = {1278, 440};
    state.currentPosX = state.lastPosX = {600, 300};
    state.angleX = 0;
    engagement.setState(state);

    random.step(0.5, 0).u(0.5);
    const TickOutcome outcome = engagement.tick();

    QVERIFY(outcome.wrapped);
    QVERIFY(!outcome.intercepted);
    // P's velocity is (0, 0) in the wrap's tick: the aim is P itself, not a
    // point predicted from a jump across the scene.
    QCOMPARE_EXACT(outcome.interceptor.aim, QPointF(0, 440));
    // X steers from its new start (1280, 440) with heading 180, boosted by 1280 / 800.
    QCOMPARE_EXACT(outcome.interceptor.distance, 1280.0);
    QCOMPARE_EXACT(outcome.interceptor.heading, 180.0);
    QCOMPARE(ExactCompare::point(outcome.interceptor.to), QPointF(1275.2, 440));
    QCOMPARE_EXACT(engagement.state().lastPosX, QPointF(1280, 440));
    QCOMPARE_EXACT(engagement.state().lastPosP, QPointF(0, 440));
}

// The weaving and the jinking target's vertical steps against their
// formulas, tick by tick over a scripted stream: the weave's phase drawn once
// on the approach's first tick, the jink's velocity on its first tick and
// again every `interval` ticks; each drawn before the tick's u and k.
void TestTargetMotion::manoeuvringSteps_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QList<double>>("parameters");

    QTest::newRow("weave, defaults") << "weave" << QList<double>{2, 120};
    QTest::newRow("weave, short period") << "weave" << QList<double>{3, 7};
    QTest::newRow("jink, defaults") << "jink" << QList<double>{2, 60};
    QTest::newRow("jink, every third tick") << "jink" << QList<double>{1.5, 3};
}

void TestTargetMotion::manoeuvringSteps()
{
    QFETCH(QString, target);
    QFETCH(QList<double>, parameters);
    const TargetInfo *info = findTarget(target.toStdString());
    QVERIFY(info);
    TargetParams params;
    for (int i = 0; i < parameters.size(); ++i)
        params.values[i] = parameters.at(i);
    const double amplitude = parameters.at(0);
    const bool weave = target == QLatin1String("weave");

    ScriptedRandomSource random;
    Engagement run(Scene, random);
    run.setTarget(info->id, params);
    RunState state = run.state();
    state.currentPosP = state.lastPosP = {100, 400};
    state.currentPosX = state.lastPosX = {1280, 100}; // far away: no capture
    run.setState(state);

    const double phaseU = 0.3;
    double phase = 0;
    double velocity = 0;
    int sinceDraw = 0;
    for (int tick = 1; tick <= 130; ++tick) {
        // The target's own draw, when it makes one, comes first.
        const bool draws = weave ? tick == 1 : (tick == 1 || sinceDraw == int(parameters.at(1)));
        const double own = 0.125 * (tick % 7);
        if (draws) {
            random.u(weave ? phaseU : own);
            if (weave) {
                phase = parameters.at(1) * phaseU;
            } else {
                velocity = -amplitude + 2 * amplitude * own;
                sinceDraw = 0;
            }
        }
        ++sinceDraw;
        const double u = 0.25;
        const int k = tick % 9 - 4;
        random.step(u, k);
        const double before = run.state().currentPosP.y;
        const qsizetype logged = random.log().size();
        run.advanceTarget();
        QCOMPARE(random.log().size() - logged, 2 + qsizetype(draws));
        const double expected = weave
                ? u * k + amplitude * std::sin(2 * Pi * (tick + phase) / parameters.at(1))
                : u * k + velocity;
        QVERIFY2(std::abs(run.state().currentPosP.y - before - expected) < 1e-12,
                 qPrintable(QStringLiteral("tick %1: %2, expected %3")
                                    .arg(tick)
                                    .arg(run.state().currentPosP.y - before, 0, 'g', 17)
                                    .arg(expected, 0, 'g', 17)));
        QCOMPARE(run.state().currentPosP.x, 100.0 + 2 * tick);
    }
    QCOMPARE(random.pending(), 0);
}

QTEST_APPLESS_MAIN(TestTargetMotion)
#include "tst_targetmotion.moc"
