// The engagement's parameters in the window, driven as a user drives them:
// Engagement ▸ Parameters… with its boxes typed into, Restore defaults, OK and
// Cancel; the status bar that names what is off its default; a replay whose
// cell carries them; and the window's tick, which is the core engagement's
// under the same parameters.

#include "engagementdialog.h"
#include "exactcompare.h"
#include "movingpointwindow.h"
#include "overlayitem.h"
#include "replaydialog.h"
#include "runcontrol.h"
#include "scriptedrandomsource.h"
#include "stdoutcapture.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/engagement.h"
#include "pursuit/engagementparams.h"
#include "pursuit/laneengine.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr quint64 Seed = 20260103;

using Values = QList<QPair<QString, QString>>; // parameter name, text typed

// A window with the workbench, paused before it is shown, drawing from a
// seeded generator through a script that logs every draw.
struct Bench : WorkbenchFixture
{
    Bench() : WorkbenchFixture(Seed) {}

    QLabel *status(const char *name) const { return statusField(name); }
};

QDoubleSpinBox *box(QWidget *dialog, const QString &name)
{
    auto *found = dialog->findChild<QDoubleSpinBox *>(name);
    if (!found)
        qFatal("no box %s", qPrintable(name));
    return found;
}

// Replaces what a box shows with `text`, typed.
void type(QWidget *dialog, const QString &name, const QString &text)
{
    QDoubleSpinBox *spin = box(dialog, name);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Backspace);
    QTest::keyClicks(spin, text);
}

enum class Close { Ok, Cancel };

// Opens Engagement ▸ Parameters… by its key, lets `fill` work the dialog
// and closes it: OK clicked, or Escape pressed where the focus is.
void editParameters(Bench &bench, const std::function<void(QDialog *)> &fill, Close close)
{
    bool answered = false;
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<EngagementDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(dialog);
        if (close == Close::Ok)
            QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(
                                      QDialogButtonBox::Ok),
                              Qt::LeftButton);
        else
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                            Qt::Key_Escape);
        answered = true;
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::keyClick(bench.window.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(answered);
    QVERIFY(bench.showActive());
}

void setParameters(Bench &bench, const Values &values)
{
    editParameters(
            bench,
            [&](QDialog *dialog) {
                for (const auto &[name, text] : values)
                    type(dialog, name, text);
            },
            Close::Ok);
}

// The parameters with those of `values` at the numbers typed.
Pursuit::EngagementParams paramsOf(const Values &values)
{
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    for (const auto &[name, text] : values)
        params[Pursuit::findEngagementParameter(name.toStdString())->id] = text.toDouble();
    return params;
}

void compareParams(const Pursuit::EngagementParams &actual,
                   const Pursuit::EngagementParams &expected)
{
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        QCOMPARE_EXACT(actual[info.id], expected[info.id]);
}

Pursuit::RunState stateOf(const MovingPointWindow &w)
{
    Pursuit::RunState s;
    s.currentPosP = ExactCompare::vec(w.current_pos_p);
    s.lastPosP = ExactCompare::vec(w.last_pos_p);
    s.currentPosX = ExactCompare::vec(w.current_pos_x);
    s.lastPosX = ExactCompare::vec(w.last_pos_x);
    s.angleX = w.angle_x;
    return s;
}

// A generator of the same seed, moved past the draws that `log` records.
std::unique_ptr<Pursuit::RandomSource> sourceAfter(const QList<ScriptedRandomSource::Draw> &log)
{
    auto source = std::make_unique<Pursuit::EngineRandomSource>(Seed);
    for (const ScriptedRandomSource::Draw &draw : log) {
        if (draw.kind == ScriptedRandomSource::Draw::Uniform)
            source->uniform();
        else
            source->uniformInt(draw.low, draw.high);
    }
    return source;
}

} // namespace

class TestWindowEngagement : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsTheRegistry();
    void okSetsParameters_data();
    void okSetsParameters();
    void restoreDefaults();
    void cancelChangesNothing();
    void defaultsAsBefore();
    void tickIsTheCoreEngagement();
    void largerCaptureRadiusCapturesSooner();
    void replayCarriesParameters();
};

void TestWindowEngagement::dialogIsTheRegistry()
{
    // Every parameter of the registry has its box: title, unit, range, step,
    // decimals and description from its registration, at its default.
    const Pursuit::EngagementParams defaults = Pursuit::defaultEngagementParams();
    EngagementDialog dialog(defaults);
    auto *form = dialog.findChild<QFormLayout *>();
    QVERIFY(form);
    QCOMPARE(form->rowCount(), int(Pursuit::engagementParameters().size()));
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters()) {
        const QString name = QString::fromUtf8(info.name);
        QDoubleSpinBox *spin = box(&dialog, name);
        auto *label = qobject_cast<QLabel *>(form->labelForField(spin));
        QVERIFY2(label, info.name);
        QCOMPARE(label->text(), QString::fromUtf8(info.title) + QLatin1Char(':'));
        QCOMPARE(spin->suffix(), *info.unit ? QLatin1Char(' ') + QString::fromUtf8(info.unit)
                                            : QString());
        QCOMPARE_EXACT(spin->minimum(), info.minimum());
        QCOMPARE_EXACT(spin->maximum(), info.maximum());
        QCOMPARE(spin->decimals(), info.scale.decimals);
        QCOMPARE_EXACT(spin->singleStep(), 1.0 / info.scale.divisor);
        QVERIFY2(spin->toolTip().contains(QString::fromUtf8(info.description).mid(1)), info.name);
        QCOMPARE_EXACT(spin->value(), info.defaultValue);
    }
    compareParams(dialog.params(), defaults);
    QVERIFY(EngagementDialog::changesText(defaults).isEmpty());

    // A step up from the default is one position of the scale, exactly the
    // value the tools parse for it.
    const Pursuit::EngagementParameterInfo &noise =
            *Pursuit::findEngagementParameter("noise");
    box(&dialog, QStringLiteral("noise"))->stepUp();
    QCOMPARE_EXACT(dialog.params()[noise.id],
                   noise.scale.value(noise.scale.position(noise.defaultValue) + 1));
}

void TestWindowEngagement::okSetsParameters_data()
{
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("status");

    QTest::newRow("noise") << Values{{"noise", "2"}} << "noise 2.00 scene units";
    QTest::newRow("noise and lag, in the registry's order")
            << Values{{"lag", "3"}, {"noise", "0.25"}}
            << "noise 0.25 scene units, lag 3.0 ticks";
    QTest::newRow("a negative bias") << Values{{"bias", "-7.5"}} << "bias -7.5 degrees";
    QTest::newRow("capture radius, in words")
            << Values{{"capture_radius", "40"}} << "capture radius 40.0 scene units";
    QTest::newRow("X's speed") << Values{{"interceptor_speed", "4.5"}}
                               << "interceptor speed 4.5 units per tick";
    QTest::newRow("at the scale's ends")
            << Values{{"target_speed", "0.1"}, {"jitter_max", "50"}, {"delay", "30"}}
            << "target speed 0.1 units per tick, jitter max 50 units per tick, delay 30 ticks";
    QTest::newRow("typed as the default") << Values{{"noise", "0"}, {"lag", "0.0"}} << "";
}

void TestWindowEngagement::okSetsParameters()
{
    QFETCH(Values, values);
    QFETCH(QString, status);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&w, Qt::Key_Period);
    const Pursuit::RunState before = stateOf(w);
    setParameters(bench, values);

    const Pursuit::EngagementParams expected = paramsOf(values);
    compareParams(w.engagementParams(), expected);
    QCOMPARE_EXACT(w.speed_x, expected[Pursuit::ParameterId::InterceptorSpeed]);
    QCOMPARE(bench.workbench->engagementText(), status);
    QCOMPARE(bench.status("engagement")->text(), status);
    QCOMPARE(bench.status("engagement")->isHidden(), status.isEmpty());

    if (expected == Pursuit::defaultEngagementParams()) {
        // Nothing changed: the approach goes on.
        QCOMPARE_EXACT(w.current_pos_x, ExactCompare::point(before.currentPosX));
        QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 5 of the approach, 5 in all"));
        return;
    }
    // A new approach from fresh positions, with the figures started afresh.
    QVERIFY(w.current_pos_x != ExactCompare::point(before.currentPosX));
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 0 of the approach, 0 in all"));

    // The dialog opens on the values set; the capture circle has the radius.
    editParameters(
            bench,
            [&](QDialog *dialog) {
                compareParams(static_cast<EngagementDialog *>(dialog)->params(), expected);
            },
            Close::Cancel);
    bench.action("capture-circle")->trigger();
    QCOMPARE_EXACT(bench.workbench->overlay()->geometry().captureRadius,
                   expected[Pursuit::ParameterId::CaptureRadius]);
}

void TestWindowEngagement::restoreDefaults()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    setParameters(bench, {{"noise", "3"}, {"capture_radius", "25"}, {"interceptor_speed", "6"}});
    QVERIFY(!bench.status("engagement")->isHidden());

    editParameters(
            bench,
            [](QDialog *dialog) {
                QTest::mouseClick(dialog->findChild<QPushButton *>(
                                          QStringLiteral("restore-defaults")),
                                  Qt::LeftButton);
                compareParams(static_cast<EngagementDialog *>(dialog)->params(),
                              Pursuit::defaultEngagementParams());
                QCOMPARE(box(dialog, QStringLiteral("noise"))->text(),
                         QStringLiteral("0.00 scene units"));
            },
            Close::Ok);
    compareParams(w.engagementParams(), Pursuit::defaultEngagementParams());
    QCOMPARE_EXACT(w.speed_x, 3.0);
    QVERIFY(bench.status("engagement")->isHidden());
    QVERIFY(bench.status("engagement")->text().isEmpty());
}

void TestWindowEngagement::cancelChangesNothing()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    setParameters(bench, {{"lag", "2"}});
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&w, Qt::Key_Period);
    const Pursuit::RunState before = stateOf(w);
    const QString status = bench.status("engagement")->text();
    bench.random->clearLog();

    // Typed into, restored to the defaults, then cancelled.
    editParameters(
            bench,
            [](QDialog *dialog) {
                type(dialog, QStringLiteral("noise"), QStringLiteral("9"));
                QTest::mouseClick(dialog->findChild<QPushButton *>(
                                          QStringLiteral("restore-defaults")),
                                  Qt::LeftButton);
                type(dialog, QStringLiteral("bias"), QStringLiteral("12"));
            },
            Close::Cancel);
    compareParams(w.engagementParams(), paramsOf({{"lag", "2"}}));
    QCOMPARE(bench.status("engagement")->text(), status);
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 4 of the approach, 4 in all"));
    QVERIFY(bench.random->log().isEmpty());
    const Pursuit::RunState after = stateOf(w);
    QCOMPARE_EXACT(after.currentPosP, before.currentPosP);
    QCOMPARE_EXACT(after.currentPosX, before.currentPosX);
    QCOMPARE_EXACT(after.angleX, before.angleX);
}

void TestWindowEngagement::defaultsAsBefore()
{
    // Untouched, the window runs the bench's engagement: nothing in the
    // status bar, X at its speed, a replay's cell at the defaults.
    Bench bench;
    MovingPointWindow &w = *bench.window;
    compareParams(w.engagementParams(), Pursuit::defaultEngagementParams());
    QCOMPARE_EXACT(w.speed_x, 3.0);
    QVERIFY(bench.status("engagement")->isHidden());
    QVERIFY(bench.workbench->engagementText().isEmpty());
    compareParams(w.replayJob(42, 0).engagement, Pursuit::defaultEngagementParams());
    QCOMPARE(bench.action("engagement-parameters")->text(), QStringLiteral("&Parameters…"));

    ReplayDialog dialog(ReplayDialog::Settings(), w.engagementParams());
    const QString named = dialog.findChild<QLabel *>(QStringLiteral("engagement-parameters"))->text();
    QVERIFY2(named.contains(QStringLiteral("every one at its default")), qPrintable(named));
}

void TestWindowEngagement::tickIsTheCoreEngagement()
{
    // With every kind of parameter off its default, each tick of the window
    // is the core engagement's under the same parameters, from the same state
    // and draws; and a capture still prints its line.
    const Values values{{"noise", "1.5"},          {"bias", "2"},  {"delay", "2"},
                        {"filter", "1.5"},         {"lag", "1"},   {"capture_radius", "30"},
                        {"interceptor_speed", "4"}, {"target_speed", "1.5"}};
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    setParameters(bench, values);
    const Pursuit::EngagementParams params = paramsOf(values);
    compareParams(w.engagementParams(), params);

    // The window's approach started under the parameters with the seeker's
    // measurement of P's start, its last two draws: the core's starts on them.
    const QList<ScriptedRandomSource::Draw> &log = bench.random->log();
    auto source = sourceAfter(log.first(log.size() - 2));
    Pursuit::GuidanceParams guidance;
    guidance.gain = w.p_coeff;
    guidance.turnSpeed = w.turn_speed;
    Pursuit::Engagement core(Pursuit::SceneSize{w.sw, w.sh}, *source, guidance);
    core.setState(stateOf(w));
    core.setEngagementParams(params);

    StdoutCapture capture;
    int captures = 0;
    for (int tick = 0; tick < 400; ++tick) {
        QTest::keyClick(&w, Qt::Key_Period);
        const Pursuit::TickOutcome outcome = core.tick();
        captures += outcome.intercepted;
        const Pursuit::RunState s = stateOf(w);
        QCOMPARE_EXACT(s.currentPosP, core.state().currentPosP);
        QCOMPARE_EXACT(s.currentPosX, core.state().currentPosX);
        QCOMPARE_EXACT(s.angleX, core.state().angleX);
        QCOMPARE_EXACT(w.lastTick().distance, outcome.interceptor.distance);
    }
    QCOMPARE(capture.text().count("Intercepted!\n"), qsizetype(captures));
}

void TestWindowEngagement::largerCaptureRadiusCapturesSooner()
{
    // Two windows on the same draws, one with a capture radius of 100, the
    // other reset to fresh positions by its button: the same approach, tick
    // for tick, until the first tick whose distance is below 100, where the
    // wider radius captures and the bench's does not.
    constexpr double Radius = 100;
    Bench wide;
    Bench bench;
    QVERIFY(wide.showActive());
    setParameters(wide, {{"capture_radius", "100"}});
    QTest::mouseClick(bench.window->reset_btn, Qt::LeftButton);
    QCOMPARE_EXACT(wide.window->current_pos_x, bench.window->current_pos_x);
    QCOMPARE_EXACT(wide.window->current_pos_p, bench.window->current_pos_p);

    StdoutCapture capture;
    int tick = 0;
    for (; tick < 2000; ++tick) {
        QTest::keyClick(wide.window.get(), Qt::Key_Period);
        bench.workbench->runControl().step();
        QCOMPARE_EXACT(wide.window->lastTick().distance, bench.window->lastTick().distance);
        const double distance = bench.window->lastTick().distance;
        QCOMPARE(wide.window->lastTick().intercepted, distance < Radius);
        if (distance < Radius)
            break;
    }
    QVERIFY2(tick < 2000, "no approach within 100 in 2000 ticks");
    QVERIFY(!bench.window->lastTick().intercepted);
    QCOMPARE(capture.text(), QByteArray("Intercepted!\n"));
    QCOMPARE(wide.status("outcomes")->text(), QStringLiteral("captured 1, escaped 0"));
    QCOMPARE(bench.status("outcomes")->text(), QStringLiteral("captured 0, escaped 0"));
}

void TestWindowEngagement::replayCarriesParameters()
{
    const Values values{{"noise", "2"}, {"lag", "3"}, {"capture_radius", "15"}};
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    setParameters(bench, values);
    const Pursuit::EngagementParams params = paramsOf(values);

    // The dialog names them; the replayed cell carries them.
    bool answered = false;
    QString named;
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        named = dialog->findChild<QLabel *>(QStringLiteral("engagement-parameters"))->text();
        auto *seed = dialog->findChild<QLineEdit *>(QStringLiteral("seed"));
        seed->setFocus();
        QTest::keyClicks(seed, QStringLiteral("42"));
        QTest::keyClick(seed, Qt::Key_Return);
        answered = true;
        if (dialog->isVisible())
            dialog->reject();
    });
    bench.action("replay")->trigger();
    QVERIFY(answered);
    QCOMPARE(named, QStringLiteral("Engagement parameters: capture radius 15.0 scene units, noise 2.00 "
                                "scene units, lag 3.0 ticks; the others at their defaults."));
    QVERIFY(w.isReplaying());
    compareParams(w.replayedJob()->engagement, params);

    // Its ticks are the headless engagement's with them, to its end.
    QList<Pursuit::TickRecord> records;
    const Pursuit::EngagementOutcome outcome = Pursuit::runEngagement(
            *w.replayedJob(), 0, [&](const Pursuit::TickRecord &r) { records.append(r); });
    QVERIFY(bench.showActive());
    for (qsizetype i = 1; i < records.size(); ++i) {
        QTest::keyClick(&w, Qt::Key_Period);
        QCOMPARE_EXACT(w.current_pos_p, records.at(i).target);
        QCOMPARE_EXACT(w.current_pos_x, records.at(i).interceptor);
    }
    QVERIFY(w.replayOutcome());
    QCOMPARE(w.replayOutcome()->ticks, outcome.ticks);
    QCOMPARE(w.replayOutcome()->captured, outcome.captured);

    // Back to random runs, the window keeps its parameters.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);
    QVERIFY(!w.isReplaying());
    compareParams(w.engagementParams(), params);
    QCOMPARE(bench.status("engagement")->text(),
             QStringLiteral("capture radius 15.0 scene units, noise 2.00 scene units, lag 3.0 ticks"));
}

QTEST_MAIN(TestWindowEngagement)
#include "tst_windowengagement.moc"
