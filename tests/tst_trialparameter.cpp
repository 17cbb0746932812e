// What the programs show of a parameter follows its registration's group: a
// trial parameter of the seeker's group, registered through the registry
// alone (registration/trialparameter.h, compiled into this test's copy of
// the registry), makes the seeker not ideal when off its default, and the
// trace's seeker columns (which the window's export writes too) follow it as
// they follow the built-in seeker parameters.

#include "pursuit/run/engagementtrace.h"
#include "pursuit/run/tracecsv.h"

#include "parameters/parameters.h"

#include "pursuit/engagementparams.h"
#include "pursuit/registry.h"
#include "pursuit/reservednames.h"

#include <QTest>

using Pursuit::ParameterGroup;

class TestTrialParameter : public QObject
{
    Q_OBJECT

private slots:
    void registered();
    void traceColumns_data();
    void traceColumns();
    void recordedTrace();
};

namespace {

// The trial's id: its place in the registration list, after the built-in
// parameters.
constexpr int TrialParameterId = Pursuit::Kernel::parameterIndex<Pursuit::Kernel::TrialSeekerParameter>;

const QByteArray Plain = "tick,p_x,p_y,x_x,x_y,heading,aim_x,aim_y,distance";

// The engagement with `name` at `value` (no name: every parameter at its default).
Pursuit::EngagementParams with(const QByteArray &name, double value)
{
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    if (!name.isEmpty())
        params[Pursuit::findEngagementParameter(name.toStdString())->id] = value;
    return params;
}

} // namespace

void TestTrialParameter::registered()
{
    const Pursuit::EngagementParameterInfo *trial = Pursuit::findEngagementParameter("trial_glint");
    QVERIFY(trial);
    QCOMPARE(trial->id, TrialParameterId);
    // After every built-in parameter, whose ids stay as they were.
    QCOMPARE(int(Pursuit::ParameterId::Lag), 9);
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters()) {
        if (&info != trial)
            QVERIFY2(info.id < TrialParameterId, info.name);
    }
    QCOMPARE(int(Pursuit::engagementParameters().size()), TrialParameterId + 1);
    // A name of its own that a law's gain or a target's parameter may not take.
    QVERIFY(Pursuit::ReservedNames::contains("trial_glint"));
    QCOMPARE(trial->group, ParameterGroup::Seeker);
    QCOMPARE(Pursuit::engagementParameter(TrialParameterId), trial);
    namespace Id = Pursuit::ParameterId;
    QCOMPARE(Pursuit::parametersOf(ParameterGroup::Seeker),
             (std::vector<int>{Id::Noise, Id::Bias, Id::Delay, Id::Filter, TrialParameterId}));
    QCOMPARE(Pursuit::parametersOf(ParameterGroup::Airframe),
             (std::vector<int>{Id::InterceptorSpeed, Id::Lag}));
    // The seeker made ideal again: the trial back at its default, the
    // airframe's lag as it was.
    Pursuit::EngagementParams params = with("trial_glint", 4);
    params[Id::Lag] = 2;
    const Pursuit::EngagementParams ideal = Pursuit::withDefaults(params, ParameterGroup::Seeker);
    QVERIFY(Pursuit::atDefaults(ideal, ParameterGroup::Seeker));
    QCOMPARE(ideal[TrialParameterId], 0.0);
    QCOMPARE(ideal[Id::Lag], 2.0);
}

// The trace's header under each law and engagement model: the seeker's
// columns (measured position, the law's rates unfiltered and filtered) come
// with any seeker parameter off its default, the trial's among them, and
// with nothing else.
void TestTrialParameter::traceColumns_data()
{
    QTest::addColumn<QByteArray>("law");
    QTest::addColumn<QByteArray>("parameter");
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("header");

    const QByteArray leadSeeker = Plain + ",p_measured_x,p_measured_y,p_velocity_x,p_velocity_y,"
                                          "p_velocity_x_filtered,p_velocity_y_filtered,event";
    QTest::newRow("ideal seeker") << QByteArray("lead") << QByteArray() << 0.0
                                  << Plain + ",event";
    QTest::newRow("trial off its default") << QByteArray("lead") << QByteArray("trial_glint")
                                           << 3.0 << leadSeeker;
    QTest::newRow("trial off its default, one rate")
            << QByteArray("pn") << QByteArray("trial_glint") << 1.0
            << Plain + ",p_measured_x,p_measured_y,los_rate,los_rate_filtered,event";
    QTest::newRow("a built-in seeker parameter") << QByteArray("lead") << QByteArray("filter")
                                                 << 3.0 << leadSeeker;
    QTest::newRow("the airframe is no part of the seeker")
            << QByteArray("lead") << QByteArray("lag") << 2.0 << Plain + ",event";
}

void TestTrialParameter::traceColumns()
{
    QFETCH(QByteArray, law);
    QFETCH(QByteArray, parameter);
    QFETCH(double, value);
    QFETCH(QByteArray, header);

    const Pursuit::EngagementParams params = with(parameter, value);
    const int lawId = Pursuit::findLaw(law.toStdString())->id;
    QCOMPARE(QByteArray::fromStdString(Pursuit::Run::TraceCsv::format({}, lawId, params, "")),
             header + '\n');
    QCOMPARE(Pursuit::Run::EngagementTrace::idealSeeker(params), !header.contains("p_measured_x"));
}

// A recorded engagement under the trial: every row holds the seeker's
// fields as its header names them.
void TestTrialParameter::recordedTrace()
{
    Pursuit::CellJob job;
    job.params.gain = 0.75;
    job.params.turnSpeed = 2.0;
    job.seed = 42;
    job.engagement = with("trial_glint", 2);
    const Pursuit::Run::EngagementTrace trace = Pursuit::Run::EngagementTrace::record(job, 0);
    QVERIFY(!trace.idealSeeker());
    const QList<QByteArray> lines =
            QByteArray::fromStdString(Pursuit::Run::TraceCsv::format(trace)).split('\n');
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines.first().split(',').size(), 16);
    for (const QByteArray &line : lines.mid(1, lines.size() - 2))
        QCOMPARE(line.split(',').size(), 16);
}

QTEST_MAIN(TestTrialParameter)
#include "tst_trialparameter.moc"
