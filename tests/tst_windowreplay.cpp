// Another law and target motion in the window, and the replay of one
// headless engagement, driven as a user drives them: the Law menu, the
// sliders, Run ▸ Replay engagement… with its dialog answered by typing, and
// steps. A replay runs the very ticks that interception-trace records.

#include "exactcompare.h"
#include "movingpointwindow.h"
#include "stdoutcapture.h"
#include "replaydialog.h"
#include "runcontrol.h"
#include "scriptedrandomsource.h"
#include "traceoptions.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/engagement.h"
#include "pursuit/laneengine.h"
#include "pursuit/registry.h"

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGraphicsLineItem>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <iostream>
#include <sstream>

namespace {

constexpr quint64 Seed = 20260102;

// A window with the workbench, paused before it is shown, drawing from a
// script that falls back on a seeded generator.
struct Bench : WorkbenchFixture
{
    Bench() : WorkbenchFixture(Seed) {}

    QLabel *status(const char *name) const { return statusField(name); }
};

// What a user types into the replay dialog.
struct Answer
{
    QString seed;
    QString engagement;
    bool envelope = false;
    QString targetHeight;
    QString interceptorHeight;
};

void type(QWidget *dialog, const char *name, const QString &text)
{
    auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
    QVERIFY2(edit, name);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Opens Run ▸ Replay engagement…, types `answer` and presses Enter; then
// `inspect` sees the dialog if it is still open (it was refused), and closes it.
void replay(Bench &bench, const Answer &answer,
            const std::function<void(ReplayDialog *)> &inspect = {})
{
    bool answered = false;
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        type(dialog, "seed", answer.seed);
        type(dialog, "engagement", answer.engagement);
        dialog->findChild<QGroupBox *>(QStringLiteral("envelope"))->setChecked(answer.envelope);
        if (answer.envelope) {
            type(dialog, "target-height", answer.targetHeight);
            type(dialog, "interceptor-height", answer.interceptorHeight);
        }
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        answered = true;
        if (inspect && dialog->isVisible()) {
            inspect(dialog);
            dialog->reject();
        }
    });
    bench.action(QStringLiteral("replay"))->trigger();
    QVERIFY(answered);
    // The keys go to the window again once the dialog has closed.
    if (bench.window->isVisible())
        QVERIFY(bench.showActive());
}

int lawId(const char *name)
{
    return Pursuit::findLaw(name)->id;
}

} // namespace

class TestWindowReplay : public QObject
{
    Q_OBJECT

private slots:
    void lawKeepsEachSliderPosition();
    void everyLawAndTargetInTheMenu();
    void targetAndLawRestartTheApproach_data();
    void targetAndLawRestartTheApproach();
    void replayIsTheTrace_data();
    void replayIsTheTrace();
    void replayRunsToItsEndAndPauses();
    void replayDialogRefuses_data();
    void replayDialogRefuses();
    void replayDialogKeepsFieldsUsable_data();
    void replayDialogKeepsFieldsUsable();
};

void TestWindowReplay::lawKeepsEachSliderPosition()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    const auto verifySlider = [&](const QString &caption, int minimum, int maximum, int value,
                                  const QString &label, double gain) {
        QCOMPARE(w.coeffCaption()->text(), caption);
        QCOMPARE(w.coeff_slider->minimum(), minimum);
        QCOMPARE(w.coeff_slider->maximum(), maximum);
        QCOMPARE(w.coeff_slider->value(), value);
        QCOMPARE(w.coeff_label->text(), label);
        QCOMPARE_EXACT(w.p_coeff, gain);
        // The turn speed is the same for every law.
        QCOMPARE(w.turn_label->text(), QStringLiteral("1.0"));
        QCOMPARE_EXACT(w.turn_speed, 1.0);
    };
    const QString lead = QStringLiteral("追尾係数: ");
    const QString pn = QStringLiteral("Navigation constant: ");

    verifySlider(lead, 0, 200, 75, "0.75", 0.75);
    QCOMPARE(w.law(), lawId("lead"));

    // Never moved: each law comes back at its starting gain.
    bench.action("law-pn")->trigger();
    QVERIFY(bench.action("law-pn")->isChecked());
    QCOMPARE(w.law(), lawId("pn"));
    verifySlider(pn, 0, 80, 30, "3.0", 3.0);
    bench.action("law-lead")->trigger();
    verifySlider(lead, 0, 200, 75, "0.75", 0.75);

    // Moved: each law keeps its own position, and the slider sets its gain.
    w.coeff_slider->setValue(120);
    verifySlider(lead, 0, 200, 120, "1.20", 1.2);
    bench.action("law-pn")->trigger();
    verifySlider(pn, 0, 80, 30, "3.0", 3.0);
    w.coeff_slider->setValue(80);
    verifySlider(pn, 0, 80, 80, "8.0", 8.0);
    w.coeff_slider->setValue(45);
    verifySlider(pn, 0, 80, 45, "4.5", 4.5);
    bench.action("law-lead")->trigger();
    verifySlider(lead, 0, 200, 120, "1.20", 1.2);
    bench.action("law-pn")->trigger();
    verifySlider(pn, 0, 80, 45, "4.5", 4.5);

    // The ticks run the chosen law with that gain.
    auto twin = std::make_unique<Pursuit::EngineRandomSource>(Seed);
    Pursuit::GuidanceParams params;
    params.gain = 4.5;
    Pursuit::Engagement engagement({w.sw, w.sh}, *twin, params);
    engagement.setLaw(lawId("pn"));
    Pursuit::RunState start;
    start.currentPosP = start.lastPosP = ExactCompare::vec(w.current_pos_p);
    start.currentPosX = start.lastPosX = ExactCompare::vec(w.current_pos_x);
    start.angleX = w.angle_x;
    engagement.setState(start);
    // The window has drawn the resets' heights from its script's fallback;
    // the twin draws the same ones before it starts.
    for (int i = 0; i < bench.random->log().size(); ++i)
        twin->uniform();
    engagement.startApproach();
    for (int i = 0; i < 300; ++i) {
        bench.action("step")->trigger();
        const Pursuit::TickOutcome outcome = engagement.tick();
        QCOMPARE_EXACT(w.current_pos_x, engagement.state().currentPosX);
        QCOMPARE_EXACT(w.angle_x, engagement.state().angleX);
        QCOMPARE_EXACT(w.lastTick().aim, outcome.interceptor.aim);
    }
}

// Every law and target has its entry in the Law menu, titled as registered;
// choosing a law gives the first slider its gain's caption (the lead law's
// own, 追尾係数, for the lead law), scale and starting value.
void TestWindowReplay::everyLawAndTargetInTheMenu()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        QAction *action = bench.action(QStringLiteral("law-%1").arg(QLatin1String(law.name)));
        QCOMPARE(action->text(), QLatin1Char('&') + QString::fromUtf8(law.title));
        action->trigger();
        QVERIFY(action->isChecked());
        QCOMPARE(w.law(), law.id);
        QString caption = QString::fromUtf8(law.gainTitle);
        caption[0] = caption[0].toUpper();
        QCOMPARE(w.coeffCaption()->text(), law.id == Pursuit::LeadLawId
                         ? QStringLiteral("追尾係数: ")
                         : caption + QStringLiteral(": "));
        QCOMPARE(w.coeff_slider->minimum(), law.gainScale.minimum);
        QCOMPARE(w.coeff_slider->maximum(), law.gainScale.maximum);
        QCOMPARE(w.coeff_slider->value(), law.gainScale.position(law.startGain));
        QCOMPARE(w.coeff_label->text(), QString::fromStdString(law.gainScale.valueText(law.startGain)));
    }
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        QAction *action =
                bench.action(QStringLiteral("target-%1").arg(QLatin1String(target.name)));
        QCOMPARE(action->text(), QLatin1Char('&') + QString::fromUtf8(target.title));
        action->trigger();
        QVERIFY(action->isChecked());
        QCOMPARE(w.target(), target.id);
    }
}

void TestWindowReplay::targetAndLawRestartTheApproach_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("law");
    QTest::addColumn<int>("target");

    // Every law but the bench's own against the drift, the lead law against
    // every other target.
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        if (law.id != Pursuit::LeadLawId)
            QTest::newRow(law.title) << QStringLiteral("law-%1").arg(QLatin1String(law.name))
                                     << law.id << Pursuit::DriftTargetId;
    }
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        if (target.id != Pursuit::DriftTargetId)
            QTest::newRow(target.title)
                    << QStringLiteral("target-%1").arg(QLatin1String(target.name))
                    << Pursuit::LeadLawId << target.id;
    }
}

void TestWindowReplay::targetAndLawRestartTheApproach()
{
    QFETCH(QString, action);
    QFETCH(int, law);
    QFETCH(int, target);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.action("target-drift")->isChecked());
    for (int i = 0; i < 40; ++i)
        bench.action("step")->trigger();
    QVERIFY(!w.path_items_x.isEmpty());
    QCOMPARE(bench.status("outcomes")->text(), QStringLiteral("captured 0, escaped 0"));
    w.turn_slider->setValue(25);

    // As the reset button: X's trail gone, both points re-placed at random
    // heights (two draws), heading 180, the figures started afresh.
    bench.random->clearLog();
    bench.random->u(0.25).u(0.5);
    bench.action(action)->trigger();
    QVERIFY(bench.action(action)->isChecked());
    QCOMPARE(w.law(), law);
    QCOMPARE(w.target(), target);
    QCOMPARE(bench.random->log().size(), 2);
    QVERIFY(w.path_items_x.isEmpty());
    QCOMPARE_EXACT(w.current_pos_p, QPointF(50, 50 + 780 * 0.25));
    QCOMPARE_EXACT(w.current_pos_x, QPointF(1280, 50 + 780 * 0.5));
    QCOMPARE_EXACT(w.angle_x, 180.0);
    QCOMPARE(bench.status("tick")->text(), QStringLiteral("tick 0 of the approach, 0 in all"));
    QCOMPARE(w.turn_slider->value(), 25);

    // Chosen again, nothing happens.
    bench.action(action)->trigger();
    QCOMPARE(bench.random->log().size(), 2);
}

void TestWindowReplay::replayIsTheTrace_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("gainPosition");
    QTest::addColumn<int>("turnPosition");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint32>("engagement");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<int>("targetHeight");
    QTest::addColumn<int>("interceptorHeight");
    QTest::addColumn<bool>("captured");
    // The window's engagement parameters off their defaults, "NAME=VALUE ...".
    QTest::addColumn<QString>("parameters");

    // Outcomes as the sweep's engines give them for these cells.
    QTest::newRow("lead, captured") << "lead" << "drift" << 75 << 10 << 42ull << 0u << false << 0 << 0 << true << QString();
    QTest::newRow("lead, escaped") << "lead" << "drift" << 75 << 10 << 42ull << 3u << false << 0 << 0 << false << QString();
    QTest::newRow("lead far ahead, escaped") << "lead" << "drift" << 160 << 30 << 2026ull << 0u << false << 0 << 0 << false << QString();
    QTest::newRow("pn, escaped") << "pn" << "drift" << 30 << 10 << 42ull << 1u << false << 0 << 0 << false << QString();
    QTest::newRow("pn, weave, captured") << "pn" << "weave" << 30 << 30 << 7ull << 2u << false << 0 << 0 << true << QString();
    QTest::newRow("lead, jink, escaped") << "lead" << "jink" << 75 << 10 << 5ull << 1u << false << 0 << 0 << false << QString();
    QTest::newRow("lead, jink, captured") << "lead" << "jink" << 75 << 10 << 5ull << 3u << false << 0 << 0 << true << QString();
    QTest::newRow("envelope, lead, escaped") << "lead" << "drift" << 75 << 10 << 42ull << 0u << true << 120 << 400 << false << QString();
    QTest::newRow("envelope, lead, captured") << "lead" << "drift" << 75 << 10 << 42ull << 1u << true << 120 << 400 << true << QString();
    QTest::newRow("envelope, pn, jink, escaped") << "pn" << "jink" << 45 << 20 << 9ull << 3u << true << 700 << 100 << false << QString();
    // P escapes at 5 a tick: its last row just past the edge, as the tick steps it.
    QTest::newRow("lead, P at 5, escaped") << "lead" << "drift" << 75 << 10 << 42ull << 3u << false << 0 << 0 << false << QString("target_speed=5");
    // The seeker measures P's start with noise and bias, the filter primed with it.
    QTest::newRow("lead, seeker, escaped") << "lead" << "weave" << 75 << 10 << 42ull << 3u << false << 0 << 0 << false << QString("noise=2 bias=10 filter=50 delay=2");
    // Every other parameter off its default: each replay captures where the trace does.
    QTest::newRow("lead, jitter 3") << "lead" << "drift" << 75 << 10 << 42ull << 3u << false << 0 << 0 << true << QString("jitter_max=3");
    QTest::newRow("pn, X at 6") << "pn" << "drift" << 30 << 10 << 42ull << 1u << false << 0 << 0 << true << QString("interceptor_speed=6");
    QTest::newRow("lead, boost from 300") << "lead" << "drift" << 75 << 10 << 42ull << 3u << false << 0 << 0 << true << QString("boost_range=300");
    QTest::newRow("lead, radius 25") << "lead" << "drift" << 75 << 10 << 42ull << 3u << false << 0 << 0 << true << QString("capture_radius=25");
    QTest::newRow("pn, lag 4") << "pn" << "weave" << 30 << 30 << 7ull << 2u << false << 0 << 0 << true << QString("lag=4");
    QTest::newRow("envelope at the edges") << "lead" << "drift" << 0 << 1 << 0ull << 0u << true << 0 << 880 << false << QString();
}

void TestWindowReplay::replayIsTheTrace()
{
    QFETCH(QString, law);
    QFETCH(QString, target);
    QFETCH(int, gainPosition);
    QFETCH(int, turnPosition);
    QFETCH(quint64, seed);
    QFETCH(quint32, engagement);
    QFETCH(bool, envelope);
    QFETCH(int, targetHeight);
    QFETCH(int, interceptorHeight);
    QFETCH(bool, captured);
    QFETCH(QString, parameters);

    Pursuit::EngagementParams engagementParams = Pursuit::defaultEngagementParams();
    for (const QString &setting : parameters.split(' ', Qt::SkipEmptyParts)) {
        const QStringList nameValue = setting.split('=');
        const Pursuit::EngagementParameterInfo *info =
                Pursuit::findEngagementParameter(nameValue.first().toStdString());
        QVERIFY(info);
        engagementParams[info->id] = nameValue.last().toDouble();
    }
    Bench bench;
    MovingPointWindow &w = *bench.window;
    w.setEngagementParams(engagementParams);
    StdoutCapture capture;
    bench.action("law-" + law)->trigger();
    bench.action("target-" + target)->trigger();
    w.coeff_slider->setValue(gainPosition);
    w.turn_slider->setValue(turnPosition);
    for (int i = 0; i < 30; ++i)
        bench.action("step")->trigger();
    QVERIFY(bench.showActive());
    const qsizetype capturesBefore = capture.text().count("Intercepted!\n");

    Answer answer{QString::number(seed), QString::number(engagement), envelope, {}, {}};
    if (envelope) {
        answer.targetHeight = QString::number(targetHeight);
        answer.interceptorHeight = QString::number(interceptorHeight);
    }
    replay(bench, answer);
    QVERIFY(w.isReplaying());
    QVERIFY(!bench.status("replay")->isHidden());
    QVERIFY(!w.coeff_slider->isEnabled());

    // The cell the trace builds from the same settings: its stream key
    // (seed, domain, the slider positions or the heights, the engagement),
    // with the chosen law and target.
    const Pursuit::LawInfo &lawInfo = *Pursuit::findLaw(law.toStdString());
    const Pursuit::TargetInfo &targetInfo = *Pursuit::findTarget(target.toStdString());
    Trace::TraceOptions options;
    options.matchup.law = &lawInfo;
    options.matchup.target = &targetInfo;
    options.matchup.params = Pursuit::defaultParams(targetInfo);
    options.gain = *Tool::GridAxis::create(Tool::Quantities::gain(lawInfo), gainPosition,
                                           gainPosition, 1);
    options.turnSpeed = *Tool::GridAxis::create(Tool::Quantities::turnSpeed(), turnPosition,
                                                turnPosition, 1);
    options.seed = seed;
    options.engagement = engagement;
    options.parameters = engagementParams;
    if (envelope)
        options.start = Trace::TraceOptions::StartHeights{targetHeight, interceptorHeight};
    const Pursuit::CellJob expected = options.cellJob();

    const Pursuit::CellJob &job = *w.replayedJob();
    QCOMPARE(w.replayedEngagement(), engagement);
    QCOMPARE(job.law, expected.law);
    QCOMPARE(job.target, expected.target);
    for (int i = 0; i < Pursuit::MaxTargetParameters; ++i)
        QCOMPARE_EXACT(job.targetParams.values[i], expected.targetParams.values[i]);
    QCOMPARE_EXACT(job.params.gain, expected.params.gain);
    QCOMPARE_EXACT(job.params.turnSpeed, expected.params.turnSpeed);
    QVERIFY(job.engagement == expected.engagement);
    QCOMPARE(job.seed, expected.seed);
    QCOMPARE(job.domain, expected.domain);
    QCOMPARE(job.cell, expected.cell);
    QCOMPARE(job.fixedStart, expected.fixedStart);
    QCOMPARE_EXACT(job.targetStartY, expected.targetStartY);
    QCOMPARE_EXACT(job.interceptorStartY, expected.interceptorStartY);

    QList<Pursuit::TickRecord> records;
    const Pursuit::EngagementOutcome outcome = Pursuit::runEngagement(
            expected, engagement, [&](const Pursuit::TickRecord &r) { records.append(r); });
    QCOMPARE(outcome.captured, captured);
    QCOMPARE(records.size(), qsizetype(outcome.ticks) + 1);

    // Row for row: the start, then every tick until the engagement ends.
    RunControl &run = bench.workbench->runControl();
    QVERIFY(run.isPaused());
    QCOMPARE_EXACT(w.current_pos_p, records.first().target);
    QCOMPARE_EXACT(w.current_pos_x, records.first().interceptor);
    QCOMPARE_EXACT(w.angle_x, records.first().heading);
    QVERIFY(w.path_items_x.isEmpty());
    for (qsizetype i = 1; i < records.size(); ++i) {
        const Pursuit::TickRecord &record = records.at(i);
        QVERIFY(!w.replayOutcome());
        QTest::keyClick(&w, Qt::Key_Period);
        QCOMPARE_EXACT(w.current_pos_p, record.target);
        QCOMPARE_EXACT(w.current_pos_x, record.interceptor);
        QCOMPARE_EXACT(w.angle_x, record.heading);
        QCOMPARE_EXACT(w.lastTick().aim, record.aim);
        QCOMPARE_EXACT(w.lastTick().distance, record.distance);
        QCOMPARE(w.lastTick().wrapped, record.wrapped);
        QCOMPARE(w.lastTick().intercepted, record.captured);
        QCOMPARE_EXACT(w.point_x->pos(), w.current_pos_x - QPointF(4, 4));
    }

    // Ended: X's whole path is still drawn, one segment a tick it moved;
    // further steps run nothing; the status bar has the outcome.
    const std::optional<Pursuit::EngagementOutcome> shown = w.replayOutcome();
    QVERIFY(shown);
    QCOMPARE(shown->captured, outcome.captured);
    QCOMPARE(shown->ticks, outcome.ticks);
    QCOMPARE_EXACT(shown->closestApproach, outcome.closestApproach);
    const qsizetype moves = captured ? records.size() - 1 : records.size() - 2;
    QCOMPARE(w.path_items_x.size(), moves);
    QCOMPARE_EXACT(w.path_items_x.last()->line().p2(), records.at(moves).interceptor);
    QTest::keyClick(&w, Qt::Key_Period);
    QVERIFY(run.isPaused());
    QCOMPARE_EXACT(w.current_pos_p, records.last().target);
    QCOMPARE_EXACT(w.current_pos_x, records.last().interceptor);
    QCOMPARE(w.path_items_x.size(), moves);

    const QString status = bench.status("replay")->text();
    QVERIFY2(status.startsWith(QStringLiteral("replay: seed %1, engagement %2")
                                       .arg(seed)
                                       .arg(engagement)),
             qPrintable(status));
    const QString ending = captured
            ? QStringLiteral(": captured at tick %1 (%2 s)")
                      .arg(outcome.ticks)
                      .arg(outcome.ticks * 0.02, 0, 'f', 2)
            : QStringLiteral(": escaped after %1 ticks; closest approach %2")
                      .arg(outcome.ticks)
                      .arg(outcome.closestApproach, 0, 'f', 3);
    QVERIFY2(status.endsWith(ending), qPrintable(status));
    QCOMPARE(bench.status("outcomes")->text(),
             captured ? QStringLiteral("captured 1, escaped 0")
                      : QStringLiteral("captured 0, escaped 1"));
    QCOMPARE(capture.text().count("Intercepted!\n") - capturesBefore, qsizetype(captured));

    // The reset button returns to random runs: the program's own source
    // again, the sliders free, the window's own tick.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);
    QVERIFY(!w.isReplaying());
    QCOMPARE(&w.randomSource(), static_cast<Pursuit::RandomSource *>(bench.random));
    QVERIFY(w.coeff_slider->isEnabled());
    QVERIFY(w.turn_slider->isEnabled());
    QVERIFY(bench.status("replay")->isHidden());
    bench.random->clearLog();
    QTest::keyClick(&w, Qt::Key_Period);
    // P's step (a weave's or jink's own draw too), from the program's source.
    QVERIFY(bench.random->log().size() >= 2);
    QCOMPARE(w.law(), lawInfo.id);
    QCOMPARE(w.target(), targetInfo.id);
}

void TestWindowReplay::replayRunsToItsEndAndPauses()
{
    // Running at 8x by the timer, as a user watches it: it pauses itself on
    // the engagement's last tick.
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    RunControl &run = bench.workbench->runControl();
    QVERIFY(bench.showActive());
    bench.action("speed-8x")->trigger();
    replay(bench, {QStringLiteral("42"), QStringLiteral("0"), false, {}, {}});
    QTest::keyClick(&w, Qt::Key_Space);
    QVERIFY(!run.isPaused());
    QTRY_VERIFY_WITH_TIMEOUT(run.isPaused(), 20000);
    QVERIFY(w.replayOutcome());
    QVERIFY(w.replayOutcome()->captured);
    QCOMPARE(capture.text(), QByteArray("Intercepted!\n"));

    QList<Pursuit::TickRecord> records;
    Pursuit::runEngagement(*w.replayedJob(), 0,
                           [&](const Pursuit::TickRecord &r) { records.append(r); });
    QCOMPARE_EXACT(w.current_pos_p, records.last().target);
    QCOMPARE_EXACT(w.current_pos_x, records.last().interceptor);
    QCOMPARE(w.path_items_x.size(), records.size() - 1);
    for (qsizetype i = 0; i < w.path_items_x.size(); ++i) {
        QCOMPARE_EXACT(w.path_items_x.at(i)->line().p1(), records.at(i).interceptor);
        QCOMPARE_EXACT(w.path_items_x.at(i)->line().p2(), records.at(i + 1).interceptor);
    }

    // Resumed after its end, it runs nothing and pauses again.
    const QPointF ended = w.current_pos_x;
    QTest::keyClick(&w, Qt::Key_Space);
    QTRY_VERIFY(run.isPaused());
    QCOMPARE_EXACT(w.current_pos_x, ended);

    // The dialog offers the last answer again; another engagement of the
    // same cell replays straight after, without a reset.
    bool offered = false;
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("seed"))->text(),
                 QStringLiteral("42"));
        type(dialog, "engagement", QStringLiteral("3"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        offered = true;
    });
    bench.action(QStringLiteral("replay"))->trigger();
    QVERIFY(offered);
    QVERIFY(w.isReplaying());
    QCOMPARE(w.replayedEngagement(), 3u);
    QVERIFY(w.path_items_x.isEmpty());
    QVERIFY(bench.showActive());
    QTest::keyClick(&w, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(run.isPaused(), 20000);
    records.clear();
    const Pursuit::EngagementOutcome escape = Pursuit::runEngagement(
            *w.replayedJob(), 3, [&](const Pursuit::TickRecord &r) { records.append(r); });
    QVERIFY(!escape.captured);
    QCOMPARE(w.replayOutcome()->ticks, escape.ticks);
    QCOMPARE_EXACT(w.current_pos_p, records.last().target);
    QCOMPARE_EXACT(w.current_pos_x, records.last().interceptor);
}

void TestWindowReplay::replayDialogRefuses_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("engagement");
    QTest::addColumn<bool>("envelope");
    QTest::addColumn<QString>("targetHeight");
    QTest::addColumn<QString>("interceptorHeight");
    QTest::addColumn<QString>("field");   // where the focus goes
    QTest::addColumn<QString>("problem"); // the start of the message

    QTest::newRow("no seed") << "" << "0" << false << "" << "" << "seed" << "Give the seed";
    QTest::newRow("letters are not typed") << "abc" << "0" << false << "" << "" << "seed"
                                           << "Give the seed";
    QTest::newRow("seed past 2^64 - 1") << "18446744073709551616" << "0" << false << "" << ""
                                        << "seed" << "The seed must be a whole number from 0 to 18446744073709551615";
    QTest::newRow("no engagement") << "42" << "" << false << "" << "" << "engagement"
                                   << "The engagement must be a whole number from 0 to 999999999";
    QTest::newRow("P's height past the bottom edge") << "42" << "3" << true << "881" << "400"
                                                << "target-height"
                                                << "P's starting height must be a whole number from 0 to 880";
    QTest::newRow("no X height") << "42" << "3" << true << "120" << "" << "interceptor-height"
                                 << "X's starting height must be";
}

void TestWindowReplay::replayDialogRefuses()
{
    QFETCH(QString, seed);
    QFETCH(QString, engagement);
    QFETCH(bool, envelope);
    QFETCH(QString, targetHeight);
    QFETCH(QString, interceptorHeight);
    QFETCH(QString, field);
    QFETCH(QString, problem);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    const Pursuit::RunState before{ExactCompare::vec(w.current_pos_p), ExactCompare::vec(w.last_pos_p),
                                   ExactCompare::vec(w.current_pos_x), ExactCompare::vec(w.last_pos_x),
                                   w.angle_x};
    bool refused = false;
    replay(bench, {seed, engagement, envelope, targetHeight, interceptorHeight},
           [&](ReplayDialog *dialog) {
               auto *message = dialog->findChild<QLabel *>(QStringLiteral("problem"));
               QVERIFY(message->isVisible());
               QVERIFY2(message->text().startsWith(problem), qPrintable(message->text()));
               QCOMPARE(dialog->focusWidget()->objectName(), field);
               refused = true;
           });
    QVERIFY(refused);
    QVERIFY(!w.isReplaying());
    QCOMPARE_EXACT(w.current_pos_p, before.currentPosP);
    QCOMPARE_EXACT(w.current_pos_x, before.currentPosX);
    QVERIFY(bench.random->log().isEmpty());

    // Digits alone reach the fields, nine of them for the engagement.
    QTimer::singleShot(0, &w, [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        type(dialog, "engagement", QStringLiteral("12x34567890"));
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("engagement"))->text(),
                 QStringLiteral("123456789"));
        dialog->reject();
    });
    bench.action(QStringLiteral("replay"))->trigger();
    QVERIFY(!w.isReplaying());
}

void TestWindowReplay::replayDialogKeepsFieldsUsable_data()
{
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("interceptorHeight");
    QTest::newRow("short problem") << "" << "400";
    QTest::newRow("long problem") << "42" << "";
}

void TestWindowReplay::replayDialogKeepsFieldsUsable()
{
    // A problem line shown beneath the fields, as the dialog was first laid
    // out: every field keeps at least the height it needs, and so does the line.
    QFETCH(QString, seed);
    QFETCH(QString, interceptorHeight);
    ReplayDialog dialog;
    dialog.setAnswer(0, 3, MovingPointWindow::StartHeights{120, 0});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    type(&dialog, "seed", seed);
    type(&dialog, "interceptor-height", interceptorHeight);
    dialog.accept();
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("problem"));
    QVERIFY(message->isVisible());
    QCoreApplication::sendPostedEvents(); // the layout's request, as the event loop would
    QCoreApplication::processEvents();

    // As laid out, then narrowed by hand as far as it goes: more lines.
    for (const int width : {dialog.width(), dialog.minimumWidth()}) {
        dialog.resize(width, dialog.minimumHeight());
        QCoreApplication::processEvents();
        // Seed, engagement, both heights and the target; the gains' boxes
        // (a box's own line edit sits inside its frame).
        QList<QWidget *> edits;
        for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
            if (!qobject_cast<QAbstractSpinBox *>(edit->parentWidget()))
                edits.append(edit);
        }
        for (QAbstractSpinBox *box : dialog.findChildren<QAbstractSpinBox *>())
            edits.append(box);
        QCOMPARE(edits.size(), 7);
        for (const QWidget *edit : std::as_const(edits)) {
            QVERIFY2(edit->height() >= edit->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("%1: %2 px high at width %3")
                                        .arg(edit->objectName())
                                        .arg(edit->height())
                                        .arg(width)));
        }
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        QVERIFY(dialog.rect().contains(message->geometry()));
    }
}

QTEST_MAIN(TestWindowReplay)
#include "tst_windowreplay.moc"
