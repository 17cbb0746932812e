// The engagement model in the tick: each element of the seeker and the
// airframe against its formula, tick by tick, on the window's one-lane
// engagement with scripted draws and on the traced reference run.

#include "exactcompare.h"
#include "pursuit/capturestatistics.h"
#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/laneengine.h"
#include "scriptedrandomsource.h"

#include <QTest>

#include <cmath>
#include <optional>
#include <vector>

using namespace Pursuit;

namespace {

constexpr SceneSize Scene{1280, 880};
// SLEEF's and the C library's logarithm, sine and cosine may differ in the
// last bit: the Gaussian pair is compared within this.
constexpr double Near = 1e-9;

EngagementParams modelWith(std::initializer_list<std::pair<int, double>> values)
{
    EngagementParams params = defaultEngagementParams();
    for (const auto &[id, value] : values)
        params[id] = value;
    return params;
}

// The one-lane engagement with P at `p`, X at `x` heading 180, a new approach.
void place(Engagement &run, Vec2 p, Vec2 x)
{
    RunState state;
    state.currentPosP = state.lastPosP = p;
    state.currentPosX = state.lastPosX = x;
    state.angleX = StartHeading;
    run.setState(state);
    run.startApproach();
}

double length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Every record of engagement `engagement` of `job` on the traced reference.
std::vector<TickRecord> trace(const CellJob &job, std::uint32_t engagement)
{
    std::vector<TickRecord> records;
    runEngagement(job, engagement, [&](const TickRecord &record) { records.push_back(record); });
    return records;
}

CellJob jobOf(const char *law, const EngagementParams &model, double gain)
{
    CellJob job;
    job.law = findLaw(law)->id;
    job.params.gain = gain;
    job.params.turnSpeed = 3.0;
    job.engagement = model;
    job.seed = 2026;
    job.engagements = 8;
    return job;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= Near * std::max(1.0, std::fabs(b));
}

} // namespace

Q_DECLARE_METATYPE(Pursuit::EngagementParams)

class TestEngagementModel : public QObject
{
    Q_OBJECT

private slots:
    void noiseIsGaussianPair_data();
    void noiseIsGaussianPair();
    void noiseTakesOneSlotBlock();
    void delayShowsEarlierPositions_data();
    void delayShowsEarlierPositions();
    void biasRotatesAboutX_data();
    void biasRotatesAboutX();
    void filterRecursion_data();
    void filterRecursion();
    void lagRecursion_data();
    void lagRecursion();
    void targetPathIgnoresSeeker_data();
    void targetPathIgnoresSeeker();
    void captureOnTrueDistance();
    void seekerMeasuresTheStart_data();
    void seekerMeasuresTheStart();
    void escapeLastsAsTheTickCrosses_data();
    void escapeLastsAsTheTickCrosses();
    void stateStaysFinite_data();
    void stateStaysFinite();
    void startGeometryPlacesX_data();
    void startGeometryPlacesX();
    void effortSumsTheTurns_data();
    void effortSumsTheTurns();
};

// P measured = true P + sigma (r cos 2 pi u2, r sin 2 pi u2), r = sqrt(-2 ln(1 - u1)),
// u1 and u2 the seeker's two draws after P's own; proportional navigation
// aims at P as measured, and the distance stays the true one.
void TestEngagementModel::noiseIsGaussianPair_data()
{
    QTest::addColumn<double>("sigma");
    QTest::addColumn<double>("u1");
    QTest::addColumn<double>("u2");
    QTest::newRow("u1 = 0: no error at all") << 4.0 << 0.0 << 0.3;
    QTest::newRow("typical draws") << 2.0 << 0.6 << 0.1;
    QTest::newRow("a quarter turn: along y") << 0.5 << 0.9 << 0.25;
    QTest::newRow("u1 near 1: a far tail") << 1.0 << 0x1.fffffffffffffp-1 << 0.7;
}

void TestEngagementModel::noiseIsGaussianPair()
{
    QFETCH(double, sigma);
    QFETCH(double, u1);
    QFETCH(double, u2);
    ScriptedRandomSource random;
    Engagement run(Scene, random, GuidanceParams{3.0, 5.0});
    run.setLaw(findLaw("pn")->id);
    // Each approach started measures P's start: u1 = 0 there, no error.
    random.u(0).u(0.5);
    run.setEngagementParams(modelWith({{ParameterId::Noise, sigma}}));
    random.u(0).u(0.5);
    place(run, {300, 400}, {900, 500});
    random.step(0.5, 2).u(u1).u(u2);
    const TickOutcome tick = run.tick();
    QCOMPARE(random.pending(), 0);

    const Vec2 p{302, 401};
    QVERIFY(ExactCompare::same(ExactCompare::point(tick.target), QPointF(302, 401)));
    const double r = std::sqrt(-2 * std::log(1 - u1));
    const Vec2 seen{p.x + sigma * r * std::cos(2 * Pi * u2), p.y + sigma * r * std::sin(2 * Pi * u2)};
    const Vec2 aim = tick.interceptor.aim;
    QVERIFY2(near(aim.x, seen.x) && near(aim.y, seen.y),
             qPrintable(QStringLiteral("aim (%1, %2), formula (%3, %4)")
                                .arg(aim.x, 0, 'g', 17).arg(aim.y, 0, 'g', 17)
                                .arg(seen.x, 0, 'g', 17).arg(seen.y, 0, 'g', 17)));
    if (u1 == 0)
        QVERIFY(aim.x == p.x && aim.y == p.y);
    QCOMPARE_EXACT(tick.interceptor.distance, length(p - Vec2{900, 500}));
}

// On the counter streams the seeker's pair is both halves of one block: u1
// from words 0 and 1, u2 from words 2 and 3 of the tick's block in the last
// draw slot, the Gaussian pair from them as above; P's start (tick 0, its
// row's measurement) from the block of the slot before it, which no tick uses.
void TestEngagementModel::noiseTakesOneSlotBlock()
{
    constexpr int SeekerSlot = 255;
    constexpr int StartSlot = 254;
    const double sigma = 3;
    const CellJob job = jobOf("lead", modelWith({{ParameterId::Noise, sigma}}), 0.75);
    int compared = 0;
    for (std::uint32_t engagement = 0; engagement < 4; ++engagement) {
        CounterRandomSource random(job.streamOf(engagement));
        for (const TickRecord &record : trace(job, engagement)) {
            if (record.wrapped)
                continue;
            random.seekTick(record.tick);
            const UniformPair u = random.slotUniformPair(record.tick == 0 ? StartSlot : SeekerSlot);
            const double r = std::sqrt(-2 * std::log(1 - u.first));
            const Vec2 seen{record.target.x + sigma * r * std::cos(2 * Pi * u.second),
                            record.target.y + sigma * r * std::sin(2 * Pi * u.second)};
            QVERIFY2(near(record.measured.x, seen.x) && near(record.measured.y, seen.y),
                     qPrintable(QStringLiteral("engagement %1, tick %2: measured (%3, %4), formula (%5, %6)")
                                        .arg(engagement).arg(record.tick)
                                        .arg(record.measured.x, 0, 'g', 17).arg(record.measured.y, 0, 'g', 17)
                                        .arg(seen.x, 0, 'g', 17).arg(seen.y, 0, 'g', 17)));
            ++compared;
        }
    }
    QVERIFY(compared > 100);
}

// With a delay of k the law sees, in tick t, P's position of tick t - k
// (the start before the approach's first tick) and, as P's last position,
// that of tick t - k - 1: the lead law's rate is their difference.
void TestEngagementModel::delayShowsEarlierPositions_data()
{
    QTest::addColumn<int>("delay");
    QTest::newRow("1 tick") << 1;
    QTest::newRow("3 ticks") << 3;
    QTest::newRow("the longest, 30 ticks") << 30;
}

void TestEngagementModel::delayShowsEarlierPositions()
{
    QFETCH(int, delay);
    const CellJob job = jobOf("lead", modelWith({{ParameterId::Delay, double(delay)}}), 0.75);
    int compared = 0;
    for (std::uint32_t engagement = 0; engagement < 4; ++engagement) {
        const std::vector<TickRecord> records = trace(job, engagement);
        // P's true position at tick t; before the first, the start.
        const auto truth = [&](int t) { return records[std::size_t(std::max(t, 0))].target; };
        for (std::size_t t = 1; t < records.size(); ++t) {
            if (records[t].wrapped)
                break;
            const int tick = int(t);
            const Vec2 seen = truth(tick - delay);
            const Vec2 before = truth(tick - delay - 1);
            QVERIFY2(records[t].measured.x == seen.x && records[t].measured.y == seen.y,
                     qPrintable(QStringLiteral("tick %1").arg(t)));
            QVERIFY(records[t].filteredRate.x == seen.x - before.x);
            QVERIFY(records[t].filteredRate.y == seen.y - before.y);
            // The rate on the true positions is undelayed.
            QVERIFY(records[t].rate.x == records[t].target.x - truth(tick - 1).x);
            ++compared;
        }
    }
    QVERIFY(compared > 4 * delay);
}

// The bias turns P's measured bearing about X by beta and changes nothing
// else: the distance from X, P's true step, the true distance.
void TestEngagementModel::biasRotatesAboutX_data()
{
    QTest::addColumn<double>("beta");
    QTest::newRow("3 degrees") << 3.0;
    QTest::newRow("-45 degrees") << -45.0;
    QTest::newRow("45 degrees") << 45.0;
}

void TestEngagementModel::biasRotatesAboutX()
{
    QFETCH(double, beta);
    ScriptedRandomSource random;
    Engagement run(Scene, random, GuidanceParams{3.0, 5.0});
    run.setLaw(findLaw("pn")->id);
    run.setEngagementParams(modelWith({{ParameterId::Bias, beta}}));
    const Vec2 x{900, 500};
    place(run, {300, 400}, x);
    random.step(0.5, 2);
    const TickOutcome tick = run.tick();
    QCOMPARE(random.pending(), 0); // the bias draws nothing

    const Vec2 p{302, 401};
    QVERIFY(ExactCompare::same(ExactCompare::point(tick.target), QPointF(302, 401)));
    const Vec2 fromX = p - x;
    const Vec2 seenFromX = tick.interceptor.aim - x;
    QVERIFY(near(length(seenFromX), length(fromX)));
    const double turned = std::remainder(std::atan2(seenFromX.y, seenFromX.x)
                                                 - std::atan2(fromX.y, fromX.x),
                                         2 * Pi);
    QVERIFY2(near(turned * 180 / Pi, beta), qPrintable(QString::number(turned * 180 / Pi, 'g', 17)));
    QCOMPARE_EXACT(tick.interceptor.distance, length(fromX));
}

// The filtered rate y of every tick: the first sample of the approach, then
// y + (x - y) / (1 + tau), x the raw rate the law took; tau = 0 passes x as
// it is. Without noise or delay the raw rate is the one on the true positions.
void TestEngagementModel::filterRecursion_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<double>("tau");
    QTest::addColumn<double>("gain");
    QTest::newRow("lead, off") << "lead" << 0.0 << 0.75;
    QTest::newRow("lead, 2 ticks") << "lead" << 2.0 << 0.75;
    QTest::newRow("pn, half a tick") << "pn" << 0.5 << 3.0;
    QTest::newRow("pn, 50 ticks") << "pn" << 50.0 << 3.0;
}

void TestEngagementModel::filterRecursion()
{
    QFETCH(QString, law);
    QFETCH(double, tau);
    QFETCH(double, gain);
    const CellJob job = jobOf(qPrintable(law), modelWith({{ParameterId::Filter, tau}}), gain);
    int compared = 0;
    for (std::uint32_t engagement = 0; engagement < 4; ++engagement) {
        const std::vector<TickRecord> records = trace(job, engagement);
        Vec2 y;
        for (std::size_t t = 1; t < records.size(); ++t) {
            const Vec2 x = records[t].rate;
            const Vec2 expected = t == 1 || tau == 0
                    ? x
                    : Vec2{y.x + (x.x - y.x) / (1 + tau), y.y + (x.y - y.y) / (1 + tau)};
            QVERIFY2(records[t].filteredRate.x == expected.x && records[t].filteredRate.y == expected.y,
                     qPrintable(QStringLiteral("engagement %1, tick %2").arg(engagement).arg(t)));
            y = expected;
            ++compared;
        }
    }
    QVERIFY(compared > 20);
}

// X's turn r follows the law's commanded turn c (the short way, within the
// turn speed) by r += (c - r) / (1 + tau) from 0, and its heading by r. The
// lead law commands its ideal angle when it is within the turn speed and the
// turn speed toward it otherwise.
void TestEngagementModel::lagRecursion_data()
{
    QTest::addColumn<double>("tau");
    QTest::addColumn<double>("turnSpeed");
    QTest::newRow("3 ticks, saturating") << 3.0 << 2.0;
    QTest::newRow("half a tick, wide turns") << 0.5 << 30.0;
    QTest::newRow("off") << 0.0 << 2.0;
}

void TestEngagementModel::lagRecursion()
{
    QFETCH(double, tau);
    QFETCH(double, turnSpeed);
    EngineRandomSource random(42);
    Engagement run(Scene, random, GuidanceParams{0.75, turnSpeed});
    run.setEngagementParams(modelWith({{ParameterId::Lag, tau}}));
    place(run, {100, 200}, {1280, 700});
    double r = 0;
    int ticks = 0;
    for (; ticks < 60; ++ticks) {
        const double heading = run.state().angleX;
        const TickOutcome tick = run.tick();
        if (tick.wrapped || tick.intercepted)
            break;
        const double c = std::clamp(headingDifference(tick.interceptor.idealAngle, heading),
                                    -turnSpeed, turnSpeed);
        if (tau == 0) {
            QCOMPARE_EXACT(tick.interceptor.heading,
                           turnedHeading(heading, tick.interceptor.idealAngle, c, turnSpeed));
            continue;
        }
        r += (c - r) / (1 + tau);
        QVERIFY2(near(tick.interceptor.heading, heading + r),
                 qPrintable(QStringLiteral("tick %1: heading %2, formula %3")
                                    .arg(ticks + 1)
                                    .arg(tick.interceptor.heading, 0, 'g', 17)
                                    .arg(heading + r, 0, 'g', 17)));
        QVERIFY(std::fabs(tick.interceptor.heading - heading) <= turnSpeed + Near);
    }
    QVERIFY(ticks > 20);
}

// The seeker's draws come from slots of their own: P moves tick by tick
// exactly as without the seeker, on every target motion.
void TestEngagementModel::targetPathIgnoresSeeker_data()
{
    QTest::addColumn<QString>("target");
    for (const TargetInfo &target : targets())
        QTest::newRow(target.name) << QString::fromLatin1(target.name);
}

void TestEngagementModel::targetPathIgnoresSeeker()
{
    QFETCH(QString, target);
    CellJob plain = jobOf("lead", defaultEngagementParams(), 0.75);
    plain.target = findTarget(target.toStdString())->id;
    plain.targetParams = defaultParams(*targetInfo(plain.target));
    CellJob seeking = plain;
    seeking.engagement = modelWith({{ParameterId::Noise, 3.0}, {ParameterId::Bias, 2.0},
                                    {ParameterId::Delay, 2.0}, {ParameterId::Lag, 1.0}});
    int compared = 0;
    bool steeredApart = false;
    for (std::uint32_t engagement = 0; engagement < 6; ++engagement) {
        const std::vector<TickRecord> a = trace(plain, engagement);
        const std::vector<TickRecord> b = trace(seeking, engagement);
        for (std::size_t t = 0; t < std::min(a.size(), b.size()); ++t) {
            QVERIFY2(a[t].target.x == b[t].target.x && a[t].target.y == b[t].target.y,
                     qPrintable(QStringLiteral("engagement %1, tick %2").arg(engagement).arg(t)));
            steeredApart = steeredApart || a[t].interceptor.y != b[t].interceptor.y;
            ++compared;
        }
    }
    QVERIFY(compared > 100);
    QVERIFY(steeredApart); // the seeker did change X's path
}

// Capture is decided on the true distance, strictly below the radius: with
// a noisy seeker the measured distance lies on the other side of the radius
// in some ticks, and never decides.
void TestEngagementModel::captureOnTrueDistance()
{
    const double radius = 15;
    CellJob job = jobOf("pn", modelWith({{ParameterId::Noise, 20.0},
                                         {ParameterId::CaptureRadius, radius}}),
                        3.0);
    job.params.turnSpeed = 10;
    int captures = 0;
    int disagreements = 0;
    for (std::uint32_t engagement = 0; engagement < 40; ++engagement) {
        for (const TickRecord &record : trace(job, engagement)) {
            if (record.tick == 0 || record.wrapped)
                continue;
            const double trueDistance = length(record.target - record.interceptorBefore);
            QCOMPARE_EXACT(record.distance, trueDistance);
            QCOMPARE(record.captured, trueDistance < radius);
            captures += record.captured;
            const double measured = length(record.measured - record.interceptorBefore);
            disagreements += (measured < radius) != (trueDistance < radius);
        }
    }
    QVERIFY(captures > 0);
    QVERIFY(disagreements > 0);
}

// The seeker measures P's start as it measures every later position, the
// bias turning it about X where X starts: the law's first rate is the step
// between two measurements, so that with a bias alone it is P's true first
// step turned by the bias (the same length), and the filter starts from it.
void TestEngagementModel::seekerMeasuresTheStart_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<double>("bias");
    QTest::addColumn<double>("filter");
    QTest::newRow("lead, bias 10, filter 50") << "lead" << 10.0 << 50.0;
    QTest::newRow("lead, bias -45, no filter") << "lead" << -45.0 << 0.0;
    QTest::newRow("pn, bias 10, filter 50") << "pn" << 10.0 << 50.0;
}

void TestEngagementModel::seekerMeasuresTheStart()
{
    QFETCH(QString, law);
    QFETCH(double, bias);
    QFETCH(double, filter);
    const CellJob job = jobOf(qPrintable(law),
                              modelWith({{ParameterId::Bias, bias}, {ParameterId::Filter, filter}}),
                              law == "pn" ? 3.0 : 0.75);
    const double turn = bias * Pi / 180;
    for (std::uint32_t engagement = 0; engagement < 4; ++engagement) {
        const std::vector<TickRecord> records = trace(job, engagement);
        QVERIFY(records.size() > 2);
        const TickRecord &start = records[0];
        const TickRecord &first = records[1];
        const Vec2 fromX = start.target - start.interceptor;
        const Vec2 seenStart{start.interceptor.x + std::cos(turn) * fromX.x - std::sin(turn) * fromX.y,
                             start.interceptor.y + std::sin(turn) * fromX.x + std::cos(turn) * fromX.y};
        QVERIFY2(near(start.measured.x, seenStart.x) && near(start.measured.y, seenStart.y),
                 qPrintable(QStringLiteral("engagement %1: measured start (%2, %3), formula (%4, %5)")
                                    .arg(engagement)
                                    .arg(start.measured.x, 0, 'g', 17).arg(start.measured.y, 0, 'g', 17)
                                    .arg(seenStart.x, 0, 'g', 17).arg(seenStart.y, 0, 'g', 17)));
        if (law != "lead")
            continue;
        // The lead law's rate is P's measured velocity, primed unfiltered.
        QCOMPARE_EXACT(first.filteredRate.x, first.measured.x - start.measured.x);
        QCOMPARE_EXACT(first.filteredRate.y, first.measured.y - start.measured.y);
        QVERIFY(near(length(first.filteredRate), length(first.target - start.target)));
    }
}

// An escape lasts as many ticks as escapeTicks says, at every speed of P:
// the tick's own accumulation of P's steps from its start, not a division.
void TestEngagementModel::escapeLastsAsTheTickCrosses_data()
{
    QTest::addColumn<double>("speed");
    QTest::newRow("the slowest, 0.1") << 0.1;
    QTest::newRow("0.3, not a binary fraction") << 0.3;
    QTest::newRow("the default, 2") << 2.0;
    QTest::newRow("5") << 5.0;
    QTest::newRow("the fastest, 20") << 20.0;
}

void TestEngagementModel::escapeLastsAsTheTickCrosses()
{
    QFETCH(double, speed);
    // No capture: a true distance is never below 0.
    CellJob job = jobOf("lead", modelWith({{ParameterId::TargetSpeed, speed},
                                           {ParameterId::CaptureRadius, 0.0}}),
                        0.75);
    const std::optional<std::int64_t> ticks = escapeTicks(job.engagement, job.scene);
    QVERIFY(ticks);
    QVERIFY(*ticks <= CaptureStatistics::MaxTicks);
    for (std::uint32_t engagement = 0; engagement < 2; ++engagement) {
        const EngagementOutcome outcome = runEngagement(job, engagement);
        QVERIFY(!outcome.captured);
        QCOMPARE(std::int64_t(outcome.ticks), *ticks);
    }
    if (speed == 2.0)
        QCOMPARE(*ticks, std::int64_t(616));
    job.engagement[ParameterId::TargetSpeed] = 0;
    QVERIFY(!escapeTicks(job.engagement, job.scene));
}

// No legal setting runs X or P to infinity or NaN: every parameter at each
// end of its range, and together at their worst for X's boosted step (the
// fastest X, the shortest boost range, the slowest P, the slowest turn, so
// that X overshoots and flies on for as long as an engagement lasts).
void TestEngagementModel::stateStaysFinite_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<EngagementParams>("model");
    QTest::addColumn<double>("turnSpeed");
    for (const EngagementParameterInfo &info : engagementParameters()) {
        for (const bool top : {false, true}) {
            const double value = top ? info.maximum() : info.minimum();
            QTest::addRow("%s=%g", info.name, value)
                    << "lead" << modelWith({{info.id, value}}) << 3.0;
        }
    }
    const double fastestX = engagementParameter(ParameterId::InterceptorSpeed)->maximum();
    const double shortestBoost = engagementParameter(ParameterId::BoostRange)->minimum();
    const double slowestP = engagementParameter(ParameterId::TargetSpeed)->minimum();
    const EngagementParams worst = modelWith({{ParameterId::InterceptorSpeed, fastestX},
                                              {ParameterId::BoostRange, shortestBoost},
                                              {ParameterId::TargetSpeed, slowestP},
                                              {ParameterId::CaptureRadius, 0.0}});
    QTest::newRow("lead, the boost at its worst") << "lead" << worst << 0.1;
    QTest::newRow("pn, the boost at its worst") << "pn" << worst << 0.1;
}

void TestEngagementModel::stateStaysFinite()
{
    QFETCH(QString, law);
    QFETCH(EngagementParams, model);
    QFETCH(double, turnSpeed);
    CellJob job = jobOf(qPrintable(law), model, law == "pn" ? 3.0 : 2.0);
    job.params.turnSpeed = turnSpeed;
    const auto finite = [](Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    double farthest = 0;
    for (std::uint32_t engagement = 0; engagement < 3; ++engagement) {
        for (const TickRecord &record : trace(job, engagement)) {
            const bool fine = finite(record.target) && finite(record.interceptor)
                    && finite(record.measured) && finite(record.aim)
                    && std::isfinite(record.heading) && std::isfinite(record.distance);
            QVERIFY2(fine, qPrintable(QStringLiteral("engagement %1, tick %2: X (%3, %4)")
                                              .arg(engagement)
                                              .arg(record.tick)
                                              .arg(record.interceptor.x)
                                              .arg(record.interceptor.y)));
            farthest = std::max(farthest, record.distance);
        }
    }
    // The largest step is MaxBoost times X's speed: a bound on how far X got.
    QVERIFY(farthest < 1e9);
}

// X starts at (x_start_x, its drawn height), heading 180 + heading_error, on
// the window's engagement and on the traced reference alike; then, with P
// level with it and pure pursuit, the law turns it toward P by the turn
// speed a tick (or not at all when it already points at P) and X steps 3
// units along each new heading.
void TestEngagementModel::startGeometryPlacesX_data()
{
    QTest::addColumn<double>("headingError");
    QTest::addColumn<double>("startX");
    QTest::addColumn<double>("turnPerTick"); // the heading's change each tick

    QTest::newRow("due left, nearer P") << 0.0 << 300.0 << 0.0;
    QTest::newRow("toward larger y: turns back") << 90.0 << 600.0 << -1.0;
    QTest::newRow("toward smaller y: turns back") << -90.0 << 600.0 << 1.0;
    QTest::newRow("nearly away from P") << 179.5 << 400.0 << -1.0;
    QTest::newRow("a whole turn off") << 360.0 << 500.0 << 0.0;
}

void TestEngagementModel::startGeometryPlacesX()
{
    QFETCH(double, headingError);
    QFETCH(double, startX);
    QFETCH(double, turnPerTick);
    const EngagementParams model = modelWith(
            {{ParameterId::HeadingError, headingError}, {ParameterId::InterceptorStartX, startX}});
    const double height = 0.5; // both drawn heights: 50 + 780 * 0.5 = 440
    const double y = ResetMargin + (Scene.height - 2 * ResetMargin) * height;

    ScriptedRandomSource random;
    Engagement run(Scene, random, GuidanceParams{0.0, 1.0});
    run.setEngagementParams(model);
    random.u(height).u(height);
    run.reset();
    QCOMPARE(run.state().currentPosX.x, startX);
    QCOMPARE(run.state().lastPosX.x, startX);
    QCOMPARE(run.state().currentPosX.y, y);
    QCOMPARE(run.state().angleX, StartHeading + headingError);

    Vec2 x{startX, y};
    double heading = StartHeading + headingError;
    for (int tick = 1; tick <= 10; ++tick) {
        random.step(0.5, 0);
        const TickOutcome outcome = run.tick();
        QVERIFY(!outcome.intercepted && !outcome.wrapped);
        heading += turnPerTick;
        const double radians = heading * RadiansPerDegree;
        x = {x.x + 3 * std::cos(radians), x.y + 3 * std::sin(radians)};
        QVERIFY2(near(std::remainder(run.state().angleX - heading, 360.0), 0),
                 qPrintable(QStringLiteral("tick %1: heading %2, expected %3")
                                    .arg(tick).arg(run.state().angleX, 0, 'g', 17).arg(heading)));
        QVERIFY2(near(run.state().currentPosX.x, x.x) && near(run.state().currentPosX.y, x.y),
                 qPrintable(QStringLiteral("tick %1: X at (%2, %3), expected (%4, %5)")
                                    .arg(tick)
                                    .arg(run.state().currentPosX.x, 0, 'g', 17)
                                    .arg(run.state().currentPosX.y, 0, 'g', 17)
                                    .arg(x.x, 0, 'g', 17)
                                    .arg(x.y, 0, 'g', 17)));
    }
    QCOMPARE(random.pending(), 0);

    // The engines' run places X alike, from a fixed start.
    CellJob job = jobOf("lead", model, 0.0);
    job.fixedStart = true;
    job.targetStartY = 200;
    job.interceptorStartY = 300;
    const std::vector<TickRecord> records = trace(job, 0);
    QVERIFY(!records.empty());
    QCOMPARE(records.front().interceptor.x, startX);
    QCOMPARE(records.front().interceptor.y, 300.0);
    QCOMPARE(records.front().heading, StartHeading + headingError);
}

// Tick by tick on the traced reference: each tick's turn is X's change of
// heading the short way, at the limit when its size reaches the turn speed
// (within 1e-9 degrees); the tick on which P wraps turns nothing; the
// engagement's effort is the sum of the sizes in tick order and its ticks at
// the limit their count.
void TestEngagementModel::effortSumsTheTurns_data()
{
    QTest::addColumn<QByteArray>("law");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("turnSpeed");
    QTest::addColumn<EngagementParams>("model");
    QTest::addColumn<std::uint32_t>("engagement");

    const EngagementParams defaults = defaultEngagementParams();
    QTest::newRow("lead, slow turn") << QByteArray("lead") << 0.75 << 1.0 << defaults << 0u;
    QTest::newRow("lead over-leading, escapes") << QByteArray("lead") << 2.0 << 0.3 << defaults << 1u;
    QTest::newRow("pn, fast turn") << QByteArray("pn") << 3.0 << 7.5 << defaults << 2u;
    QTest::newRow("lead through the airframe's lag")
            << QByteArray("lead") << 0.75 << 2.0 << modelWith({{ParameterId::Lag, 3}}) << 3u;
    QTest::newRow("pn turned away at the start")
            << QByteArray("pn") << 4.0 << 0.5 << modelWith({{ParameterId::HeadingError, 150}}) << 0u;
}

void TestEngagementModel::effortSumsTheTurns()
{
    QFETCH(QByteArray, law);
    QFETCH(double, gain);
    QFETCH(double, turnSpeed);
    QFETCH(EngagementParams, model);
    QFETCH(std::uint32_t, engagement);

    CellJob job = jobOf(law.constData(), model, gain);
    job.params.turnSpeed = turnSpeed;
    std::vector<TickRecord> records;
    const EngagementOutcome outcome = runEngagement(
            job, engagement, [&](const TickRecord &record) { records.push_back(record); });
    QCOMPARE(qsizetype(records.size()), qsizetype(outcome.ticks) + 1);

    double effort = 0;
    int atLimit = 0;
    for (std::size_t t = 1; t < records.size(); ++t) {
        const TickRecord &now = records[t];
        const double expected = now.wrapped
                ? 0.0
                : std::remainder(now.heading - records[t - 1].heading, 360.0);
        QVERIFY2(std::fabs(now.turn - expected) <= Near,
                 qPrintable(QStringLiteral("tick %1: turn %2, heading went %3 to %4")
                                    .arg(t)
                                    .arg(now.turn, 0, 'g', 17)
                                    .arg(records[t - 1].heading, 0, 'g', 17)
                                    .arg(now.heading, 0, 'g', 17)));
        QVERIFY(std::fabs(now.turn) <= turnSpeed + Near);
        QCOMPARE(now.atLimit, std::fabs(now.turn) >= turnSpeed - 1e-9);
        effort += std::fabs(now.turn);
        atLimit += now.atLimit;
    }
    QCOMPARE(outcome.effort, effort);
    QCOMPARE(outcome.ticksAtLimit, atLimit);
    // Rows should not all sit at one end, or the comparison proves little.
    QVERIFY(effort > 0);
}

QTEST_APPLESS_MAIN(TestEngagementModel)
#include "tst_engagementmodel.moc"
