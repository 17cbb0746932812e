// The lane engines against the scalar path: the law's maths bit for bit in
// every lane width, every engagement's outcome bit for bit in every engine,
// and the counter-based draws that make an engagement replayable alone.

#include "pursuit/counterrandom.h"
#include "pursuit/engagement.h"
#include "pursuit/laneengine.h"

#include <QRandomGenerator64>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Pursuit;

Q_DECLARE_METATYPE(Pursuit::EngagementParams)

Q_DECLARE_METATYPE(Pursuit::MathFunction)

namespace {

const QList<Engine> VectorEngines = {Engine::Sse2, Engine::Avx2, Engine::Avx512};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString describe(const EngagementOutcome &o)
{
    return QStringLiteral("%1 after %2 ticks, closest %3, effort %4, %5 at the limit")
            .arg(o.captured ? QStringLiteral("captured") : QStringLiteral("escaped"))
            .arg(o.ticks)
            .arg(o.closestApproach, 0, 'g', 17)
            .arg(o.effort, 0, 'g', 17)
            .arg(o.ticksAtLimit);
}

} // namespace

class TestLaneEngine : public QObject
{
    Q_OBJECT

private slots:
    void mathAgrees_data();
    void mathAgrees();
    void enginesAgree_data();
    void enginesAgree();
    void philoxKnownAnswer();
    void streamKnownAnswer();
    void jitterEquallyLikely();
    void jitterRejectsBiasedWords();
    void remainderIsExact();
    void rejectedWordsReplayTheStream_data();
    void rejectedWordsReplayTheStream();
    void missingEngineRefused();
};

void TestLaneEngine::mathAgrees_data()
{
    QTest::addColumn<MathFunction>("function");
    QTest::addColumn<QList<double>>("a");
    QTest::addColumn<QList<double>>("b");

    // Headings in degrees as the law turns them into radians: right angles,
    // half turns, whole turns, headings wound up over many turns, signed zeros.
    QList<double> radians;
    for (double degrees : {0.0, -0.0, 90.0, -90.0, 180.0, -180.0, 270.0, 360.0, -360.0, 720.0,
                           3600.0, -3600.0, 1e6, -1e6, 123456789.5, 1e-300, -1e-300, 4.9e-324}) {
        radians.append(degrees * Pursuit::RadiansPerDegree);
    }
    radians << 1e15 << -1e15 << 1e300 << 3.141592653589793 << 1.5707963267948966;

    QRandomGenerator64 random(2026);
    QList<double> wide;
    QList<double> pairedWith;
    for (int i = 0; i < 300000; ++i) {
        // Angles of every size the law meets, and some of any size at all.
        const double scale = std::ldexp(1.0, int(random.bounded(-40, 40)));
        wide.append((random.generateDouble() * 2 - 1) * scale);
        pairedWith.append((random.generateDouble() * 2 - 1) * 1300);
    }

    const QList<double> ones(radians.size(), 1.0);
    QTest::newRow("sin, awkward") << MathFunction::Sin << radians << ones;
    QTest::newRow("cos, awkward") << MathFunction::Cos << radians << ones;
    QTest::newRow("sin, random") << MathFunction::Sin << wide << pairedWith;
    QTest::newRow("sincos's sin, awkward") << MathFunction::SincosSin << radians << ones;
    QTest::newRow("sincos's cos, awkward") << MathFunction::SincosCos << radians << ones;
    QTest::newRow("sincos's sin, random") << MathFunction::SincosSin << wide << pairedWith;
    QTest::newRow("sincos's cos, random") << MathFunction::SincosCos << wide << pairedWith;
    QTest::newRow("cos, random") << MathFunction::Cos << wide << pairedWith;
    // The cheaper variant the seeker's Gaussian pair takes: angles 2 pi u,
    // u uniform in [0, 1), and any angle at all.
    QList<double> angles;
    for (int i = 0; i < 100000; ++i)
        angles.append(2 * Pursuit::Pi * random.generateDouble());
    QTest::newRow("sincosU35's sin, uniform angles") << MathFunction::SincosU35Sin << angles << ones;
    QTest::newRow("sincosU35's cos, uniform angles") << MathFunction::SincosU35Cos << angles << ones;
    QTest::newRow("sincosU35's sin, random") << MathFunction::SincosU35Sin << wide << pairedWith;

    // atan2(y, x): the axes both ways, signed zeros, tiny against huge.
    const QList<double> ys = {0.0, -0.0, 0.0, -0.0, 1.0, -1.0, 0.0, 0.0, 1e-300, -1e-300, 1e300, 5.0};
    const QList<double> xs = {0.0, 0.0, -0.0, -0.0, 0.0, 0.0, 1.0, -1.0, 1e300, -1e300, 1e-300, -5.0};
    QTest::newRow("atan2, awkward") << MathFunction::Atan2 << ys << xs;
    QTest::newRow("atan2, random") << MathFunction::Atan2 << pairedWith << wide;

    // The heading's floored remainder: far wound headings and near-360 values.
    const QList<double> turns = {-540.0, 1080.0, -1e-300, -0.0, 0.0, 359.99999999999994, 1e300,
                                 -1e300, 360.0, -360.0, 180.0};
    QTest::newRow("fmod, awkward") << MathFunction::Fmod << turns << QList<double>(turns.size(), 360.0);
    QTest::newRow("fmod, random") << MathFunction::Fmod << wide << QList<double>(wide.size(), 360.0);
    QTest::newRow("sqrt, random") << MathFunction::Sqrt << pairedWith << ones;
}

void TestLaneEngine::mathAgrees()
{
    QFETCH(MathFunction, function);
    QFETCH(QList<double>, a);
    QFETCH(QList<double>, b);
    if (b.size() < a.size())
        b.resize(a.size(), 1.0);

    std::vector<double> scalar(static_cast<std::size_t>(a.size()));
    evaluate(function, Engine::Scalar, a.constData(), b.constData(), b.constData(), scalar.data(), int(a.size()));
    int compared = 0;
    for (Engine engine : VectorEngines) {
        if (!engineSupported(engine))
            continue;
        ++compared;
        std::vector<double> lanes(static_cast<std::size_t>(a.size()));
        evaluate(function, engine, a.constData(), b.constData(), b.constData(), lanes.data(), int(a.size()));
        for (qsizetype i = 0; i < a.size(); ++i) {
            QVERIFY2(sameBits(lanes[std::size_t(i)], scalar[std::size_t(i)]),
                     qPrintable(QStringLiteral("%1 at (%2, %3): %4 lanes %5, scalar %6")
                                        .arg(QString::fromStdString(engineName(engine)))
                                        .arg(a[i], 0, 'g', 17)
                                        .arg(b[i], 0, 'g', 17)
                                        .arg(laneCount(engine))
                                        .arg(lanes[std::size_t(i)], 0, 'g', 17)
                                        .arg(scalar[std::size_t(i)], 0, 'g', 17)));
        }
    }
    if (!compared)
        QSKIP("this CPU has no vector engine");
}

void TestLaneEngine::enginesAgree_data()
{
    QTest::addColumn<double>("coefficient");
    QTest::addColumn<double>("turnSpeed");
    QTest::addColumn<int>("engagements");
    QTest::addColumn<bool>("fixedStart");
    QTest::addColumn<int>("law");
    QTest::addColumn<int>("target");
    QTest::addColumn<EngagementParams>("model");

    const EngagementParams defaults = defaultEngagementParams();
    QTest::newRow("starting gains") << 0.75 << 1.0 << 200 << false << 0 << 0 << defaults;
    QTest::newRow("pure pursuit, slow turn") << 0.0 << 0.1 << 64 << false << 0 << 0 << defaults;
    QTest::newRow("over-leading, fast turn") << 2.0 << 10.0 << 64 << false << 0 << 0 << defaults;
    QTest::newRow("fewer engagements than lanes") << 1.2 << 3.5 << 3 << false << 0 << 0 << defaults;
    QTest::newRow("fixed start heights") << 0.75 << 2.0 << 64 << true << 0 << 0 << defaults;
    // X starts mid-scene and turned off due left, drawn and fixed heights.
    EngagementParams turned = defaults;
    turned[ParameterId::HeadingError] = -35.5;
    turned[ParameterId::InterceptorStartX] = 700;
    QTest::newRow("start geometry moved") << 0.75 << 1.0 << 75 << false << 0 << 0 << turned;
    QTest::newRow("start geometry moved, fixed heights") << 0.75 << 1.0 << 75 << true << 0 << 2 << turned;
    // Every element of the engagement model off its default: the seeker's
    // draws, history and filter and the airframe's lag on every lane width.
    EngagementParams model = defaults;
    const std::pair<int, double> moved[] = {
            {ParameterId::TargetSpeed, 2.5}, {ParameterId::JitterMax, 6},
            {ParameterId::InterceptorSpeed, 3.5}, {ParameterId::BoostRange, 600},
            {ParameterId::CaptureRadius, 12}, {ParameterId::Noise, 2},
            {ParameterId::Bias, 3}, {ParameterId::Delay, 2},
            {ParameterId::Filter, 2}, {ParameterId::Lag, 3}};
    for (const auto &[id, value] : moved)
        model[id] = value;
    for (const LawInfo &law : laws()) {
        for (const TargetInfo &target : targets()) {
            QTest::newRow(qPrintable(QStringLiteral("%1 against %2, the whole model on")
                                             .arg(QLatin1String(law.name), QLatin1String(target.name))))
                    << law.startGain << 1.5 << 75 << false << law.id << target.id << model;
        }
    }
    // Every law against every target, from random and from fixed starts.
    for (const LawInfo &law : laws()) {
        for (const TargetInfo &target : targets()) {
            for (const bool fixed : {false, true}) {
                // One step of its default sweep above its starting gain.
                const double gain = law.startGain
                        + law.gainScale.value(law.sweepGains.step) - law.gainScale.value(0);
                QTest::newRow(qPrintable(QStringLiteral("%1 against %2, %3")
                                                 .arg(QLatin1String(law.name), QLatin1String(target.name),
                                                      fixed ? QStringLiteral("fixed start")
                                                            : QStringLiteral("random start"))))
                        << gain << 1.5 << 75 << fixed << law.id << target.id << defaults;
            }
        }
    }
}

void TestLaneEngine::enginesAgree()
{
    QFETCH(double, coefficient);
    QFETCH(double, turnSpeed);
    QFETCH(int, engagements);
    QFETCH(bool, fixedStart);
    QFETCH(int, law);
    QFETCH(int, target);
    QFETCH(EngagementParams, model);

    CellJob job;
    job.engagement = model;
    job.law = law;
    job.target = target;
    job.targetParams = defaultParams(*targetInfo(target));
    job.params.gain = coefficient;
    job.params.turnSpeed = turnSpeed;
    job.seed = 0x0123456789abcdefULL;
    job.cell = StreamKey::cellOf(int(coefficient * 100), int(turnSpeed * 10));
    job.engagements = engagements;
    if (fixedStart) {
        job.domain = StreamKey::EnvelopeCell;
        job.fixedStart = true;
        job.targetStartY = 400;
        job.interceptorStartY = 420;
    }

    // The scalar path runs each engagement alone on the window's tick.
    std::vector<EngagementOutcome> alone(static_cast<std::size_t>(engagements));
    runCell(job, Engine::Scalar, alone.data());
    int captures = 0;
    for (const EngagementOutcome &outcome : alone) {
        QVERIFY(outcome.ticks > 0);
        captures += outcome.captured;
    }

    // The window's engagement, fed the same counter streams through its
    // RandomSource, ends each engagement on the same tick the same way.
    for (int i = 0; i < engagements; ++i) {
        CounterRandomSource random(job.streamOf(std::uint32_t(i)));
        Engagement run(job.scene, random, job.params);
        run.setLaw(law);
        run.setTarget(target, job.targetParams);
        run.setEngagementParams(job.engagement);
        if (fixedStart) {
            run.placeAt(job.targetStartY, job.interceptorStartY);
        } else {
            run.reset();
        }
        double closest = std::numeric_limits<double>::infinity();
        for (int tick = 1;; ++tick) {
            const TickOutcome outcome = run.tick();
            if (outcome.wrapped) {
                QVERIFY(!alone[std::size_t(i)].captured);
                QCOMPARE(alone[std::size_t(i)].ticks, tick);
                break;
            }
            closest = std::min(closest, outcome.interceptor.distance);
            if (outcome.intercepted) {
                QVERIFY(alone[std::size_t(i)].captured);
                QCOMPARE(alone[std::size_t(i)].ticks, tick);
                break;
            }
        }
        QVERIFY(sameBits(closest, alone[std::size_t(i)].closestApproach));
    }

    for (Engine engine : VectorEngines) {
        if (!engineSupported(engine))
            continue;
        std::vector<EngagementOutcome> lanes(static_cast<std::size_t>(engagements));
        runCell(job, engine, lanes.data());
        for (int i = 0; i < engagements; ++i) {
            const EngagementOutcome &l = lanes[std::size_t(i)];
            const EngagementOutcome &s = alone[std::size_t(i)];
            QVERIFY2(l.ticks == s.ticks && l.captured == s.captured
                             && sameBits(l.closestApproach, s.closestApproach)
                             && sameBits(l.effort, s.effort) && l.ticksAtLimit == s.ticksAtLimit,
                     qPrintable(QStringLiteral("engagement %1 on %2: %3; alone: %4")
                                        .arg(i)
                                        .arg(QString::fromStdString(engineName(engine)), describe(l), describe(s))));
        }
    }
    // Rows should not all end alike, or the comparison proves little.
    if (engagements > 10)
        QVERIFY2(captures > 0 || coefficient == 2.0, "no capture at all");
}

// Random123's published answers for Philox4x32-10: a change of generator or
// rounds cannot pass unnoticed.
void TestLaneEngine::philoxKnownAnswer()
{
    using Block = CounterRandomSource::Block;
    QCOMPARE(CounterRandomSource::block(0, {0, 0, 0, 0}),
             Block({0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}));
    QCOMPARE(CounterRandomSource::block(0x299f31d0a4093822ULL,
                                        {0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344}),
             Block({0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}));
}

// The draws of one engagement's stream, recorded once: the key's layout
// (seed, domain, cell, engagement) and the words' use cannot change unnoticed.
void TestLaneEngine::streamKnownAnswer()
{
    CounterRandomSource random({2026, StreamKey::SweepCell, StreamKey::cellOf(75, 10), 3});
    random.seekTick(0);
    const double resetP = random.uniform();
    const double resetX = random.uniform();
    random.seekTick(1);
    const double u1 = random.uniform();
    const int k1 = random.uniformInt(-4, 4);
    QString recorded = QStringLiteral("%1 %2 %3 %4")
                               .arg(resetP, 0, 'g', 17)
                               .arg(resetX, 0, 'g', 17)
                               .arg(u1, 0, 'g', 17)
                               .arg(k1);
    for (quint32 tick = 2; tick <= 8; ++tick) {
        random.seekTick(tick);
        random.uniform();
        recorded += QLatin1Char(' ') + QString::number(random.uniformInt(-4, 4));
    }
    QCOMPARE(recorded, QStringLiteral("0.66984346404279949 0.9526115698044173 0.93105651162731096 0 "
                                      "0 3 2 1 0 1 3"));

    // Seeking back replays a tick's draws exactly.
    random.seekTick(1);
    QCOMPARE(random.uniform(), u1);
    QCOMPARE(random.uniformInt(-4, 4), k1);
}

// P's jitter takes its nine values equally often: a chi-square test over a
// fixed stream (so it never flakes), bound at the 0.1 % level for 8 degrees
// of freedom.
void TestLaneEngine::jitterEquallyLikely()
{
    constexpr int Draws = 90000;
    QList<int> counts(9, 0);
    CounterRandomSource random({7, StreamKey::SweepCell, 0, 0});
    for (quint32 tick = 1; tick <= Draws; ++tick) {
        random.seekTick(tick);
        random.uniform();
        const int k = random.uniformInt(-4, 4);
        QVERIFY(k >= -4 && k <= 4);
        ++counts[k + 4];
    }
    double chiSquare = 0;
    const double expected = Draws / 9.0;
    for (int count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 26.12, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
}

// Multiplying a word by 9 leaves 2^32 mod 9 = 4 low values that would favour
// some results: exactly those words are rejected.
void TestLaneEngine::jitterRejectsBiasedWords()
{
    QCOMPARE(RandomSource::intFromWord(0, -4, 4), std::nullopt);
    QCOMPARE(RandomSource::intFromWord(1, -4, 4), std::optional<int>(-4)); // 9 >= 4: kept
    QCOMPARE(RandomSource::intFromWord(0xffffffff, -4, 4), std::optional<int>(4));
    // 9 * 0x38e38e39 = 2^33 + 1 and 9 * 0xaaaaaaab = 6 * 2^32 + 3: low halves 1 and 3.
    QCOMPARE(RandomSource::intFromWord(0x38e38e39, -4, 4), std::nullopt);
    QCOMPARE(RandomSource::intFromWord(0xaaaaaaab, -4, 4), std::nullopt);
    QCOMPARE(RandomSource::intFromWord(0xaaaaaaac, -4, 4), std::optional<int>(2));
}

// The laws' remainder by 360 takes a short way for |a| < 720; it must be
// fmod's exact value everywhere, on every engine, the awkward edges included.
void TestLaneEngine::remainderIsExact()
{
    QList<double> a = {719.9999999999999, 720.0, -720.0, 360.0, -360.0, 359.99999999999994,
                       -359.99999999999994, 540.0, -540.0, 0.0, -0.0, 1e-300, -1e-300,
                       std::nan(""), 1e300, -1e300, 719.0, -719.0};
    QRandomGenerator64 random(7);
    for (int i = 0; i < 100000; ++i)
        a.append((random.generateDouble() * 2 - 1) * (i % 2 ? 800 : 1e6));
    const QList<double> full(a.size(), 360.0);
    std::vector<double> fmods(std::size_t(a.size()));
    evaluate(MathFunction::Fmod, Engine::Scalar, a.constData(), full.constData(), full.constData(),
             fmods.data(), int(a.size()));
    for (Engine engine : QList<Engine>{Engine::Scalar} + VectorEngines) {
        if (!engineSupported(engine))
            continue;
        std::vector<double> short360(std::size_t(a.size()));
        evaluate(MathFunction::Remainder360, engine, a.constData(), full.constData(),
                 full.constData(), short360.data(), int(a.size()));
        for (qsizetype i = 0; i < a.size(); ++i) {
            QVERIFY2(sameBits(short360[std::size_t(i)], fmods[std::size_t(i)]) || std::isnan(a[i]),
                     qPrintable(QStringLiteral("%1 at %2").arg(QString::fromStdString(engineName(engine)))
                                        .arg(a[i], 0, 'g', 17)));
        }
    }
}

// A draw whose words are rejected takes the next ones, and a lane whose
// words ran differently from the others' replays the tick on the scalar
// stream. For P's jitter both words are rejected once in 2^60 ticks; a range
// just above 2^31 rejects half the words, so every path runs here, and every
// engine must give what the scalar stream gives.
void TestLaneEngine::rejectedWordsReplayTheStream_data()
{
    QTest::addColumn<QList<int>>("draws"); // 0: uniform, else an integer draw of that range's top

    QTest::newRow("jitter after u") << QList<int>{0, 4};
    QTest::newRow("half the words rejected") << QList<int>{0, int(0x80000000u - 1)};
    QTest::newRow("rejections, then more draws") << QList<int>{int(0x80000000u - 1), 0, 4, int(0x80000000u - 1)};
    QTest::newRow("past the first block") << QList<int>{0, 0, 0, 4};
}

void TestLaneEngine::rejectedWordsReplayTheStream()
{
    QFETCH(QList<int>, draws);
    std::vector<DrawRequest> requests;
    for (int top : draws)
        requests.push_back(top ? DrawRequest{true, -1, top} : DrawRequest{});
    CellJob job;
    job.seed = 0xfeedULL;
    job.cell = StreamKey::cellOf(3, 9);
    job.firstEngagement = 5;
    job.engagements = 61;
    const int count = int(requests.size());
    for (const std::uint32_t tick : {0u, 1u, 17u}) {
        std::vector<double> expected(std::size_t(job.engagements * count));
        for (int e = 0; e < job.engagements; ++e) {
            CounterRandomSource random(job.streamOf(std::uint32_t(job.firstEngagement + e)));
            random.seekTick(tick);
            for (int d = 0; d < count; ++d) {
                const DrawRequest &r = requests[std::size_t(d)];
                expected[std::size_t(e * count + d)] =
                        r.integer ? random.uniformInt(r.low, r.high) : random.uniform();
            }
        }
        for (Engine engine : QList<Engine>{Engine::Scalar} + VectorEngines) {
            if (!engineSupported(engine))
                continue;
            std::vector<double> lanes(expected.size());
            evaluateDraws(job, engine, tick, requests.data(), count, lanes.data());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                QVERIFY2(sameBits(lanes[i], expected[i]),
                         qPrintable(QStringLiteral("%1, tick %2, draw %3")
                                            .arg(QString::fromStdString(engineName(engine)))
                                            .arg(tick)
                                            .arg(i)));
            }
        }
    }
}

// An engine this build or CPU lacks is refused, never run.
void TestLaneEngine::missingEngineRefused()
{
    CellJob job;
    job.engagements = 1;
    EngagementOutcome outcome;
    for (Engine engine : VectorEngines) {
        if (engineSupported(engine))
            continue;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runCell(job, engine, &outcome));
    }
    job.law = 99;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, runCell(job, Engine::Scalar, &outcome));
}

QTEST_APPLESS_MAIN(TestLaneEngine)
#include "tst_laneengine.moc"
