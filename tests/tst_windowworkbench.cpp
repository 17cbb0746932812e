// The workbench around the window, driven as a user drives it: the menus'
// actions and their keys. Pause runs no tick and a step is exactly one tick
// of the core's engagement; each speed runs its ticks per timer event; the
// status bar's figures are the sweep's statistics of the approaches run; the
// overlays are one item; pictures are written whole; and with every addition
// at its default the scene is the bare window's.

#include "exactcompare.h"
#include "movingpointwindow.h"
#include "stdoutcapture.h"
#include "overlayitem.h"
#include "runcontrol.h"
#include "scenepicture.h"
#include "scriptedrandomsource.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/capturestatistics.h"
#include "pursuit/engagement.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <iostream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Seed for the fixture's fallback generator and for twinSource, so both consumers fall back on the
// same sequence once their scripts run out.
constexpr quint64 Seed = 20260101;

// A window with the workbench, drawing from a script that falls back on a
// seeded generator. Paused by its menu action before it is shown, so no tick
// runs until the test asks for one.
struct Bench : WorkbenchFixture
{
    // Paused by default; the tests that need the timer running from the start (defaults, speeds,
    // quitKey) pass false.
    explicit Bench(bool paused = true) : WorkbenchFixture(Seed, paused) {}

    // The text a user reads in the status-bar field with the given name; the tests compare it
    // against strings built the same way the figures are formatted.
    QString status(const char *name) const { return statusField(name)->text(); }

    // Copies the window's five fields of run state into a core RunState through ExactCompare, so
    // the result can be checked field by field against an Engagement's state or another window's.
    Pursuit::RunState state() const
    {
        Pursuit::RunState s;
        s.currentPosP = ExactCompare::vec(window->current_pos_p);
        s.lastPosP = ExactCompare::vec(window->last_pos_p);
        s.currentPosX = ExactCompare::vec(window->current_pos_x);
        s.lastPosX = ExactCompare::vec(window->last_pos_x);
        s.angleX = window->angle_x;
        return s;
    }

    // The inverse of state(): writes a RunState back into the window's fields. statistics uses it
    // to place the points so an approach ends on a chosen tick.
    void setState(const Pursuit::RunState &s)
    {
        window->current_pos_p = ExactCompare::point(s.currentPosP);
        window->last_pos_p = ExactCompare::point(s.lastPosP);
        window->current_pos_x = ExactCompare::point(s.currentPosX);
        window->last_pos_x = ExactCompare::point(s.lastPosX);
        window->angle_x = s.angleX;
    }
};

// Each QCOMPARE_EXACT returns from this helper on a mismatch, not from the test. Callers that go
// on afterwards must check QTest::currentTestFailed themselves, as the stepOnce loop in
// pauseAndStep does.
void compareState(const Pursuit::RunState &actual, const Pursuit::RunState &expected)
{
    QCOMPARE_EXACT(actual.currentPosP, expected.currentPosP);
    QCOMPARE_EXACT(actual.lastPosP, expected.lastPosP);
    QCOMPARE_EXACT(actual.currentPosX, expected.currentPosX);
    QCOMPARE_EXACT(actual.lastPosX, expected.lastPosX);
    QCOMPARE_EXACT(actual.angleX, expected.angleX);
}

// The same draws for a second consumer: the script, then the same fallback.
std::unique_ptr<ScriptedRandomSource> twinSource()
{
    // A second source that yields the same draws as the fixture's, as long as it is given the same
    // scriptSteps calls before any draw.
    return std::make_unique<ScriptedRandomSource>(
            std::make_unique<Pursuit::EngineRandomSource>(Seed));
}

// Queues one scripted step per tick.
void scriptSteps(ScriptedRandomSource &random, int ticks)
{
    // The first argument cycles through 0, 0.125, …, 0.875 with period 8, and the second through
    // -4…4 with period 9. For example, i = 10 queues step(0.25, -3).
    for (int i = 0; i < ticks; ++i)
        random.step(0.125 * (i % 8), i % 9 - 4);
}

// The scene as pixels, through the same painter the pictures use.
QImage render(QGraphicsScene &scene)
{
    // The image is as large as the scene rectangle, in the same format savePicture converts the
    // saved PNG to, so QImage equality compares pixel for pixel.
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // White under the scene, so areas no item covers compare equal between the two renders.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the scene rectangle onto the whole image from (0, 0), so a point at the rectangle's
    // top-left lands on pixel (0, 0).
    scene.render(&painter, QRectF(QPointF(0, 0), scene.sceneRect().size()), scene.sceneRect());
    return image;
}

// Every OverlayItem in the scene, found by dynamic_cast over all items. The tests call it as
// ::overlays because the test slot of the same name would otherwise hide it.
QList<OverlayItem *> overlays(const QGraphicsScene &scene)
{
    QList<OverlayItem *> found;
    const QList<QGraphicsItem *> items = scene.items();
    for (QGraphicsItem *item : items) {
        if (auto *overlay = dynamic_cast<OverlayItem *>(item))
            found.append(overlay);
    }
    return found;
}

} // namespace

// Each slot builds its own Bench, so no state carries over from one test to the next. A slot
// ending in _data supplies the rows for the slot of the same name.
class TestWindowWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void defaultsDrawAsTheBareWindow();
    void pauseAndStep();
    void speeds_data();
    void speeds();
    void speedKeys();
    void statistics();
    void overlays();
    void savePicture_data();
    void savePicture();
    void savePictureRefused_data();
    void savePictureRefused();
    void savePictureFromTheMenu();
    void savePictureConfirmsTheNameWritten_data();
    void savePictureConfirmsTheNameWritten();
    void savePictureKeepsSpecialFiles_data();
    void savePictureKeepsSpecialFiles();
    void savePictureKeepsOwner();
    void aboutAndIcon();
    void quitKey();
};

// Runs unpaused, since these are the values a user sees on start.
void TestWindowWorkbench::defaults()
{
    Bench bench(false);
    MovingPointWindow &w = *bench.window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Vantorel - Control Panel"));
    QCOMPARE(w.size(), QSize(1600, 900));
    // Unpaused, the timer runs at a 20 ms period. pauseAndStep and speeds check that this period
    // stays the same whatever the speed.
    QVERIFY(w.timer->isActive());
    QCOMPARE(w.timer->interval(), 20);
    QVERIFY(!bench.workbench->runControl().isPaused());
    QCOMPARE(bench.workbench->runControl().speed(), RunControl::NormalSpeed);

    QStringList menus;
    const QList<QAction *> menuActions = w.menuBar()->actions();
    for (QAction *menu : menuActions)
        menus.append(menu->text().remove(QLatin1Char('&')));
    QCOMPARE(menus, (QStringList{"File", "Run", "View", "Law", "Engagement", "Help"}));

    // Alt+L then a key opens one item of the Law menu, never the first of
    // two ("Proportional navigation" and "Load plugin…" both took P).
    QList<QChar> mnemonics;
    // Index 3 is the Law menu, by the order checked just above.
    for (const QAction *item : menuActions.at(3)->menu()->actions()) {
        if (item->isSeparator())
            continue;
        const QString text = item->text();
        // The first '&' marks the mnemonic. at + 1 < size rejects a trailing '&' that marks no
        // key.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
        // Lowercased, because a mnemonic key ignores case.
        const QChar key = text.at(at + 1).toLower();
        QVERIFY2(!mnemonics.contains(key), qPrintable(text));
        mnemonics.append(key);
    }

    // Every overlay and the pause start unchecked. The single step is enabled only while paused,
    // so it starts disabled.
    for (const char *name : {"aim-point", "line-of-sight", "heading", "capture-circle",
                             "markers-on-top", "pause"})
        QVERIFY2(!bench.action(name)->isChecked(), name);
    QVERIFY(bench.action("speed-1x")->isChecked());
    QVERIFY(bench.action("law-lead")->isChecked());
    QVERIFY(!bench.action("step")->isEnabled());
    // The speed text uses the multiplication sign, not the letter x.
    QCOMPARE(bench.status("speed"), QStringLiteral("1×"));
    QCOMPARE(bench.status("outcomes"), QStringLiteral("captured 0, escaped 0"));

    // The scene holds the two markers alone, stacked as the bare window stacks them.
    QCOMPARE(w.scene->items().size(), 2);
    // Both markers at z 0, the value overlays checks they return to once every overlay is off.
    QCOMPARE(w.point_p->zValue(), 0.0);
    QCOMPARE(w.point_x->zValue(), 0.0);
}

void TestWindowWorkbench::defaultsDrawAsTheBareWindow()
{
    // The same draws through the bare window's own tick and through the
    // workbench's steps: the same state, the same items, the same pixels.
    constexpr int Ticks = 1400; // past wraps or captures, so the trail layer is used
    // Paused, so only the step action advances it. The bare window's timer is stopped below for
    // the same reason.
    Bench bench;
    // Both sides get 50 identical scripted steps before falling back on the same seeded generator.
    scriptSteps(*bench.random, 50);
    auto bareScript = twinSource();
    scriptSteps(*bareScript, 50);
    MovingPointWindow bare(std::move(bareScript));
    bare.timer->stop();

    // Holds what the ticks print to standard output while the loop runs.
    StdoutCapture capture;
    for (int i = 0; i < Ticks; ++i) {
        // One workbench step and one bare tick per iteration, so after each iteration both have
        // consumed the same draws.
        bench.action("step")->trigger();
        bare.update_frame();
    }
    Pursuit::RunState bareState;
    bareState.currentPosP = ExactCompare::vec(bare.current_pos_p);
    bareState.lastPosP = ExactCompare::vec(bare.last_pos_p);
    bareState.currentPosX = ExactCompare::vec(bare.current_pos_x);
    bareState.lastPosX = ExactCompare::vec(bare.last_pos_x);
    bareState.angleX = bare.angle_x;
    compareState(bench.state(), bareState);
    // Exists only once the run has gone far enough, which is why the run is 1400 ticks long.
    QVERIFY(bench.window->trailLayer());

    // Ascending order is the stacking order, so comparing pairwise by type, z and position checks
    // that the items are stacked the same way as well as being the same items.
    const QList<QGraphicsItem *> items = bench.window->scene->items(Qt::AscendingOrder);
    const QList<QGraphicsItem *> bareItems = bare.scene->items(Qt::AscendingOrder);
    QCOMPARE(items.size(), bareItems.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i)->type(), bareItems.at(i)->type());
        QCOMPARE(items.at(i)->zValue(), bareItems.at(i)->zValue());
        QCOMPARE(items.at(i)->pos(), bareItems.at(i)->pos());
    }
    // The final check: identical pixels, through the same painter setup that pictures use.
    QCOMPARE(render(*bench.window->scene), render(*bare.scene));
}

void TestWindowWorkbench::pauseAndStep()
{
    constexpr int Scripted = 40;
    Bench bench;
    scriptSteps(*bench.random, Scripted);
    auto engagementRandom = twinSource();
    scriptSteps(*engagementRandom, Scripted);
    // The core engagement, fed the same scene size and the same draws, serves as the reference the
    // window must match after every tick.
    Pursuit::Engagement engagement(Pursuit::SceneSize{bench.window->sw, bench.window->sh},
                                   *engagementRandom);
    RunControl &run = bench.workbench->runControl();
    MovingPointWindow &w = *bench.window;

    // Bench's default: paused before it was shown, so the timer was never started.
    QVERIFY(run.isPaused());
    QVERIFY(!w.timer->isActive());
    QVERIFY(bench.showActive());
    // Ten timer periods and more: no tick, no draw.
    QTest::qWait(10 * w.timer->interval());
    // An empty draw log means no tick ran, since each tick consumes draws.
    QVERIFY(bench.random->log().isEmpty());
    QCOMPARE(run.ticksRun(), 0);
    QCOMPARE(bench.status("speed"), QStringLiteral("paused (1×)"));

    // The keys act wherever the focus is, the reset button included, which
    // Space would otherwise click.
    w.reset_btn->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.reset_btn);
    // Counts clicks on the reset button. Zero at the end shows that Space went to the run control,
    // not to the focused button.
    QSignalSpy resetClicks(w.reset_btn, &QPushButton::clicked);
    StdoutCapture capture;
    // One step, by '.' or by the action, mirrored by one core tick. The draws consumed must be 2
    // plus one if the tick wrapped plus one if it intercepted; for example, a tick that wraps
    // without a capture consumes 3.
    const auto stepOnce = [&](bool byKey) {
        const qsizetype draws = bench.random->log().size();
        if (byKey)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Period);
        else
            bench.action("step")->trigger();
        const Pursuit::TickOutcome outcome = engagement.tick();
        compareState(bench.state(), engagement.state());
        QCOMPARE(bench.random->log().size() - draws, 2 + qsizetype(outcome.wrapped)
                         + qsizetype(outcome.intercepted));
        // The tick's aim point and distance come from the same computation as the core's.
        QCOMPARE_EXACT(w.lastTick().aim, outcome.interceptor.aim);
        QCOMPARE_EXACT(w.lastTick().distance, outcome.interceptor.distance);
        // The interceptor's marker item sits 4 units up and left of its point.
        QCOMPARE_EXACT(w.point_x->pos(), w.current_pos_x - QPointF(4, 4));
    };
    // Steps by key. A failed compare inside the lambda returns only from the lambda, so the loop
    // stops on its own.
    for (int i = 0; i < 3; ++i) {
        stepOnce(true);
        if (QTest::currentTestFailed())
            return;
    }
    // A fourth step, by the action this time, so both paths are covered.
    stepOnce(false);
    QCOMPARE(run.ticksRun(), 4);
    // No approach has ended yet, so the ticks of the approach equal the ticks in all.
    QCOMPARE(bench.status("tick"), QStringLiteral("tick 4 of the approach, 4 in all"));

    // Space resumes; the timer runs ticks again. Space pauses once more.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!run.isPaused());
    QVERIFY(w.timer->isActive());
    QCOMPARE(w.timer->interval(), 20);
    QVERIFY(!bench.action("step")->isEnabled());
    // Waits, up to QTRY's default timeout, for the timer to run at least ten ticks.
    QTRY_VERIFY(run.ticksRun() >= 10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(run.isPaused());
    QVERIFY(!w.timer->isActive());
    QCOMPARE(resetClicks.count(), 0);

    // `.` while running did nothing; the ticks the timer ran are the core's.
    for (qint64 i = 4; i < run.ticksRun(); ++i)
        engagement.tick();
    compareState(bench.state(), engagement.state());
    // Paused again: after five periods, no further tick has run.
    const qint64 ticks = run.ticksRun();
    QTest::qWait(5 * w.timer->interval());
    QCOMPARE(run.ticksRun(), ticks);
    // Stepping still tracks the core after the run and the pause.
    stepOnce(true);
}

// Each row lists the ticks expected on each of eight consecutive timer events. At ¼× one event in
// four runs a tick, and it is the fourth; at ½× every second event runs one.
void TestWindowWorkbench::speeds_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("ticksPerEvent");

    QTest::newRow("1/4x") << "speed-1/4x" << QList<int>{0, 0, 0, 1, 0, 0, 0, 1};
    QTest::newRow("1/2x") << "speed-1/2x" << QList<int>{0, 1, 0, 1, 0, 1, 0, 1};
    QTest::newRow("1x") << "speed-1x" << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("2x") << "speed-2x" << QList<int>{2, 2, 2, 2, 2, 2, 2, 2};
    QTest::newRow("4x") << "speed-4x" << QList<int>{4, 4, 4, 4, 4, 4, 4, 4};
    QTest::newRow("8x") << "speed-8x" << QList<int>{8, 8, 8, 8, 8, 8, 8, 8};
}

void TestWindowWorkbench::speeds()
{
    QFETCH(QString, action);
    QFETCH(QList<int>, ticksPerEvent);

    Bench bench(false);
    RunControl &run = bench.workbench->runControl();
    // The action lookup takes a C string, hence the conversion of the row's name.
    bench.action(action.toLatin1().constData())->trigger();
    QVERIFY(bench.action(action.toLatin1().constData())->isChecked());
    // The status shows speedText of the speed just chosen, unpaused so without the "paused"
    // wrapper.
    QCOMPARE(bench.status("speed"), RunControl::speedText(run.speed()));

    // Connected after the run control: sees each event's ticks already run.
    QList<qint64> ticksAfterEvent{run.ticksRun()};
    // Slots run in connection order, and this one is connected after the run control's, so it
    // records the count after the event's ticks.
    connect(bench.window->timer, &QTimer::timeout, bench.workbench,
            [&] { ticksAfterEvent.append(run.ticksRun()); });
    StdoutCapture capture;
    // Nine entries give eight differences, one per entry in the row. The timeout allows for slow
    // machines.
    QTRY_VERIFY_WITH_TIMEOUT(ticksAfterEvent.size() > ticksPerEvent.size(), 20000);
    for (qsizetype i = 0; i < ticksPerEvent.size(); ++i)
        QCOMPARE(ticksAfterEvent.at(i + 1) - ticksAfterEvent.at(i), qint64(ticksPerEvent.at(i)));
    // Speed changes the ticks per event, never the timer period.
    QCOMPARE(bench.window->timer->interval(), 20);
}

// Paused, so the keys change the speed without running ticks, and the status keeps its "paused
// (…)" form.
void TestWindowWorkbench::speedKeys()
{
    Bench bench;
    QVERIFY(bench.showActive());
    RunControl &run = bench.workbench->runControl();
    // + doubles up to 8× and stays there; − halves down to ¼× and stays there; = also raises the
    // speed, ¼× to ½× here.
    const QList<std::pair<Qt::Key, QString>> presses = {
        {Qt::Key_Plus, "2×"},  {Qt::Key_Plus, "4×"},  {Qt::Key_Plus, "8×"},
        {Qt::Key_Plus, "8×"},  {Qt::Key_Minus, "4×"}, {Qt::Key_Minus, "2×"},
        {Qt::Key_Minus, "1×"}, {Qt::Key_Minus, "½×"}, {Qt::Key_Minus, "¼×"},
        {Qt::Key_Minus, "¼×"}, {Qt::Key_Equal, "½×"},
    };
    for (const auto &[key, text] : presses) {
        QTest::keyClick(bench.window.get(), key);
        QCOMPARE(RunControl::speedText(run.speed()), text);
        QCOMPARE(bench.status("speed"), QStringLiteral("paused (%1)").arg(text));
    }
    // The key path also checks the matching menu action, ending at ½×.
    QVERIFY(bench.action("speed-1/2x")->isChecked());
}

void TestWindowWorkbench::statistics()
{
    // Approaches set up to end after a chosen number of ticks: a capture
    // (X straight ahead of P on its line, closing 5 units a tick) or an
    // escape (P a few steps from the right edge, X far away).
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    const auto step = [&] { bench.action("step")->trigger(); };
    // Capture: P at (600, 400) and X at 600 + 5·ticks + 5 on the same row; for ticks = 4, X starts
    // at x = 625, 25 units away. Escape: P starts at x = 1281 − 2·ticks, which is 1269 for ticks =
    // 6.
    const auto start = [&](bool captured, int ticks) {
        Pursuit::RunState s;
        if (captured) {
            s.currentPosP = s.lastPosP = Pursuit::Vec2{600, 400};
            s.currentPosX = s.lastPosX = Pursuit::Vec2{600.0 + 5 * ticks + 5, 400};
            // A capture's ticks draw step(0.5, 0) each. An escape's ticks use the cycling script
            // instead.
            for (int i = 0; i < ticks; ++i)
                bench.random->step(0.5, 0);
        } else {
            s.currentPosP = s.lastPosP = Pursuit::Vec2{1281.0 - 2 * ticks, 100};
            s.currentPosX = s.lastPosX = Pursuit::Vec2{1280, 800};
            scriptSteps(*bench.random, ticks);
        }
        // Both setups share heading 180.
        s.angleX = 180;
        bench.setState(s);
    };
    // Checks that the approach ends exactly on its last tick, with the expected kind of end, and
    // not before.
    const auto run = [&](bool captured, int ticks) {
        start(captured, ticks);
        for (int i = 1; i <= ticks; ++i) {
            step();
            const bool ends = i == ticks;
            QCOMPARE(w.lastTick().intercepted, ends && captured);
            QCOMPARE(w.lastTick().wrapped, ends && !captured);
        }
    };
    // The expected figures come from a fresh CaptureStatistics fed the same outcomes. Both the
    // workbench's statistics and the status texts must agree with them.
    const auto verifyFigures = [&](const QList<Pursuit::EngagementOutcome> &outcomes) {
        Pursuit::CaptureStatistics expected;
        for (const Pursuit::EngagementOutcome &outcome : outcomes)
            expected.add(outcome);
        const Pursuit::CaptureStatistics &actual = bench.workbench->statistics().outcomes();
        QCOMPARE(actual.engagements(), expected.engagements());
        QCOMPARE(actual.captured(), expected.captured());
        QCOMPARE(actual.ticksRun(), expected.ticksRun());
        QCOMPARE(actual.medianTicks(), expected.medianTicks());
        QCOMPARE(actual.meanTicks(), expected.meanTicks());

        QCOMPARE(bench.status("outcomes"),
                 QStringLiteral("captured %1, escaped %2")
                         .arg(expected.captured())
                         .arg(expected.engagements() - expected.captured()));
        // Dereferenced, which needs at least one finished approach. Every call here follows some.
        const auto interval = expected.captureRateInterval();
        QCOMPARE(bench.status("capture-rate"),
                 QStringLiteral("capture rate %1 [%2, %3]")
                         .arg(QString::number(expected.captureRate(), 'f', 3),
                              QString::number(interval->low, 'f', 3),
                              QString::number(interval->high, 'f', 3)));
        // Ticks are 20 ms, so seconds are ticks × 0.02. For example, a median of 5 ticks shows as
        // "0.10 s".
        const double median = *expected.medianTicks();
        QCOMPARE(bench.status("median-time"),
                 QStringLiteral("median time %1 ticks (%2 s)")
                         .arg(QString::number(median), QString::number(median * 0.02, 'f', 2)));
        // The distance shown is the last tick's, to one decimal.
        QCOMPARE(bench.status("distance"),
                 QStringLiteral("distance %1").arg(QString::number(w.lastTick().distance, 'f', 1)));
    };
    const auto outcome = [](bool captured, int ticks) {
        Pursuit::EngagementOutcome o;
        o.captured = captured;
        o.ticks = ticks;
        return o;
    };

    // Before any approach ends, the figures show an en dash.
    QCOMPARE(bench.status("capture-rate"), QStringLiteral("capture rate –"));
    QCOMPARE(bench.status("median-time"), QStringLiteral("median time –"));
    QCOMPARE(bench.status("distance"), QStringLiteral("distance –"));

    // The program's first approach, from the start state, is cut short here
    // by the scripted ones; it ends with the first of them.
    run(true, 4);
    run(false, 6);
    run(true, 10);
    run(true, 3);
    verifyFigures({outcome(true, 4), outcome(false, 6), outcome(true, 10), outcome(true, 3)});
    // 4 + 6 + 10 + 3 = 23 ticks in all. The last approach has just ended, so the current one is at
    // tick 0.
    QCOMPARE(bench.status("tick"), QStringLiteral("tick 0 of the approach, 23 in all"));

    // A gain changed in the middle of an approach: everything so far is
    // forgotten, and that approach does not count either.
    start(true, 5);
    step();
    step();
    // Changing the slider clears the figures at once, as the next two checks show.
    w.coeff_slider->setValue(76);
    QCOMPARE(bench.status("outcomes"), QStringLiteral("captured 0, escaped 0"));
    QCOMPARE(bench.status("capture-rate"), QStringLiteral("capture rate –"));
    step();
    step();
    step();
    // The interrupted approach still ends in a capture on its fifth tick, but no engagement is
    // recorded.
    QVERIFY(w.lastTick().intercepted);
    QCOMPARE(bench.workbench->statistics().outcomes().engagements(), 0);
    // Approaches begun after the change count as usual.
    run(true, 5);
    run(false, 3);
    run(true, 7);
    run(true, 7);
    verifyFigures({outcome(true, 5), outcome(false, 3), outcome(true, 7), outcome(true, 7)});

    // The reset button starts afresh with a new approach, which counts.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);
    QCOMPARE(bench.status("outcomes"), QStringLiteral("captured 0, escaped 0"));
    run(false, 2);
    run(true, 9);
    verifyFigures({outcome(false, 2), outcome(true, 9)});
    // Every capture printed its line, the one that did not count included.
    QCOMPARE(capture.text().count("Intercepted!\n"), 8);
}

void TestWindowWorkbench::overlays()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    QVERIFY(bench.showActive());
    StdoutCapture capture;
    // One scripted step, so the tick has an aim point for the overlay to show.
    scriptSteps(*bench.random, 20);
    bench.action("step")->trigger();
    // With every overlay part off, no overlay item is in the scene.
    QVERIFY(::overlays(*w.scene).isEmpty());

    // The keys turn the overlays on, one item shows them all.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_L, Qt::Key_H, Qt::Key_C, Qt::Key_M})
        QTest::keyClick(&w, key);
    for (const char *name : {"aim-point", "line-of-sight", "heading", "capture-circle",
                             "markers-on-top"})
        QVERIFY2(bench.action(name)->isChecked(), name);
    QList<OverlayItem *> items = ::overlays(*w.scene);
    QCOMPARE(items.size(), 1);
    OverlayItem *overlay = items.first();
    QCOMPARE(overlay, bench.workbench->overlay());
    QVERIFY(overlay->isVisible());
    // Markers-on-top is not a part of the item: it only changes the stacking.
    QCOMPARE(overlay->parts(), OverlayItem::AimPoint | OverlayItem::LineOfSight
                     | OverlayItem::Heading | OverlayItem::CaptureCircle);
    // Markers over the overlay, the overlay over every trail.
    QVERIFY(w.point_p->zValue() > overlay->zValue());
    QCOMPARE(w.point_x->zValue(), w.point_p->zValue());
    QVERIFY(overlay->zValue() > 0);

    // After each step the item's geometry follows the window's state and the tick's aim, and its
    // bounds cover all three points.
    for (int i = 0; i < 10; ++i) {
        bench.action("step")->trigger();
        const OverlayItem::Geometry &g = overlay->geometry();
        QCOMPARE_EXACT(g.target, w.current_pos_p);
        QCOMPARE_EXACT(g.interceptor, w.current_pos_x);
        QCOMPARE_EXACT(g.heading, w.angle_x);
        QVERIFY(g.aim);
        QCOMPARE_EXACT(*g.aim, w.lastTick().aim);
        QVERIFY(overlay->boundingRect().contains(w.current_pos_p));
        QVERIFY(overlay->boundingRect().contains(w.current_pos_x));
        QVERIFY(overlay->boundingRect().contains(*g.aim));
    }
    QCOMPARE(::overlays(*w.scene).size(), 1);

    // Only the capture circle: the bounds shrink to it.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_L, Qt::Key_H})
        QTest::keyClick(&w, key);
    QCOMPARE(overlay->parts(), OverlayItem::Parts(OverlayItem::CaptureCircle));
    // With only the circle left, the bounds are those of a small circle, under 30 wide.
    QVERIFY(overlay->boundingRect().width() < 30);

    // All off: nothing shows, and the markers stack as before.
    QTest::keyClick(&w, Qt::Key_C);
    QTest::keyClick(&w, Qt::Key_M);
    QVERIFY(!overlay->isVisible());
    QCOMPARE(w.point_p->zValue(), 0.0);
    QCOMPARE(w.point_x->zValue(), 0.0);
}

// The suffix picks the format regardless of case.
void TestWindowWorkbench::savePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "scene.png";
    QTest::newRow("PNG suffix in capitals") << "scene.PNG";
    QTest::newRow("svg") << "scene.svg";
}

void TestWindowWorkbench::savePicture()
{
    QFETCH(QString, name);
    Bench bench;
    StdoutCapture capture;
    scriptSteps(*bench.random, 30);
    // Thirty ticks, so the picture has more than the start state to show.
    for (int i = 0; i < 30; ++i)
        bench.action("step")->trigger();
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        // A file is written at the target path first, so the save must replace it.
        QFile old(path); // a file already there is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // An empty string means success. Any other result is the error text.
    QCOMPARE(ScenePicture::save(*bench.window->scene, path), QString());
    // Exactly the one file: nothing else is left beside the picture.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});

    if (name.endsWith(QLatin1String("svg"))) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        QVERIFY(svg.contains("<svg"));
        // The SVG's viewBox is the 1280 × 880 size the PNG is checked for below.
        QVERIFY(svg.contains("viewBox=\"0 0 1280 880\""));
        QVERIFY(svg.trimmed().endsWith("</svg>"));
        return;
    }
    // Read explicitly as PNG, so the capital suffix does not matter.
    const QImage image(path, "png");
    QCOMPARE(image.size(), QSize(1280, 880));
    // The saved pixels match render() of the same scene, converted to the same format.
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             render(*bench.window->scene));
    const QPoint x = bench.window->current_pos_x.toPoint();
    // The pixel at the interceptor's position is pure blue.
    QCOMPARE(QColor(image.pixel(x)), QColor(Qt::blue));
}

void TestWindowWorkbench::savePictureRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no suffix") << "scene";
    QTest::newRow("other suffix") << "scene.jpg";
    QTest::newRow("missing folder") << "no/such/folder/scene.png";
}

// Each name must give a non-empty error and leave the folder empty, with no file and no created
// subfolder.
void TestWindowWorkbench::savePictureRefused()
{
    QFETCH(QString, name);
    Bench bench;
    QTemporaryDir dir;
    QVERIFY(!ScenePicture::save(*bench.window->scene, dir.filePath(name)).isEmpty());
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestWindowWorkbench::savePictureFromTheMenu()
{
    // The dialog is answered as a user answers it: a name without suffix,
    // the SVG filter chosen.
    Bench bench;
    QVERIFY(bench.showActive());
    QTemporaryDir dir;
    bool answered = false;
    // The save action blocks in the dialog's modal loop. This zero-time timer fires inside that
    // loop and answers the dialog.
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Filter index 1 is SVG, by the comment above.
        dialog->selectNameFilter(dialog->nameFilters().at(1));
        dialog->selectFile(dir.filePath(QStringLiteral("picture")));
        QTest::keyClick(dialog, Qt::Key_Return);
        answered = true;
    });
    bench.action("save-picture")->trigger();
    QVERIFY(answered);
    // The suffix was added from the chosen filter.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("picture.svg"))));
}

void TestWindowWorkbench::savePictureConfirmsTheNameWritten_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("replace") << QMessageBox::Yes;
    QTest::newRow("keep") << QMessageBox::No;
}

void TestWindowWorkbench::savePictureConfirmsTheNameWritten()
{
    // "picture" typed with the PNG filter is written as picture.png, which
    // exists: the question is about picture.png, and No leaves it alone.
    QFETCH(QMessageBox::StandardButton, answer);
    Bench bench;
    QVERIFY(bench.showActive());
    QTemporaryDir dir;
    const QString written = dir.filePath(QStringLiteral("picture.png"));
    {
        QFile old(written);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString question;
    // Answers the file dialog with PNG (index 0) and the bare name, then presses Return.
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectNameFilter(dialog->nameFilters().at(0));
        dialog->selectFile(dir.filePath(QStringLiteral("picture")));
        // Queued before Return, this timer fires inside the question box's modal loop. If no box
        // is up, question stays empty and the compare below fails.
        QTimer::singleShot(0, bench.window.get(), [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            question = box->text();
            box->button(answer)->click();
        });
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    bench.action("save-picture")->trigger();
    QCOMPARE(question, written + QStringLiteral(" already exists. Do you want to replace it?"));
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A written PNG begins with the PNG signature, while the old file holds "old". So only Yes
    // replaced the file.
    QCOMPARE(file.readAll().startsWith("\x89PNG"), answer == QMessageBox::Yes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.png"});
}

// Rows: a link to /dev/null saves cleanly, a link to /dev/full must report the ENOSPC text, and a
// FIFO reached directly or through a link must give an error containing "FIFO".
void TestWindowWorkbench::savePictureKeepsSpecialFiles_data()
{
    // The picture's name is a symbolic link to `target` (or, with no link,
    // the FIFO itself); `error` is what the save must report, if anything.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("error");
    QTest::newRow("link to /dev/null") << "/dev/null" << true << QString();
    QTest::newRow("link to /dev/full") << "/dev/full" << true << qt_error_string(ENOSPC);
    QTest::newRow("FIFO") << "fifo" << false << "FIFO";
    QTest::newRow("link to a FIFO") << "fifo" << true << "FIFO";
}

void TestWindowWorkbench::savePictureKeepsSpecialFiles()
{
    QFETCH(QString, target);
    QFETCH(bool, link);
    QFETCH(QString, error);
    Bench bench;
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    // The FIFO is made in the temporary folder, readable and writable by the owner only.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const QString special = target == QLatin1String("fifo") ? QFile::decodeName(fifo) : target;
    // A link path named picture.png, or the FIFO itself renamed to fifo.png, so the suffix is one
    // the save accepts.
    const QString path = link ? dir.filePath(QStringLiteral("picture.png"))
                              : dir.filePath(QStringLiteral("fifo.png"));
    if (link)
        QVERIFY(QFile::link(special, path));
    else
        QVERIFY(QFile::rename(special, path));
    // stat follows the link, recording the file that is finally reached.
    struct stat before;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    const QString result = ScenePicture::save(*bench.window->scene, path);
    QVERIFY2(error.isEmpty() ? result.isEmpty() : result.contains(error), qPrintable(result));
    struct stat after;
    // lstat checks that the name is still a link exactly when it was one, and was not replaced by
    // a regular file.
    QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(S_ISLNK(after.st_mode), link);
    // The file reached is the same one: same inode, device number and mode.
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
}

// Skipped unless running as root.
void TestWindowWorkbench::savePictureKeepsOwner()
{
    // Saved by root over another user's picture: the new one is still theirs,
    // with their group and mode.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    Bench bench;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.png"));
    const QByteArray name = QFile::encodeName(path);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    constexpr uid_t Owner = 4321;
    constexpr gid_t Group = 8765;
    // The file is given to another owner and group, with mode 0604.
    QCOMPARE(::chown(name.constData(), Owner, Group), 0);
    QCOMPARE(::chmod(name.constData(), 0604), 0);

    QCOMPARE(ScenePicture::save(*bench.window->scene, path), QString());
    struct stat status;
    QCOMPARE(::stat(name.constData(), &status), 0);
    QCOMPARE(status.st_uid, Owner);
    QCOMPARE(status.st_gid, Group);
    // Masked with 07777 to compare only the permission bits, not the file type.
    QCOMPARE(status.st_mode & 07777, mode_t(0604));
    // The picture was actually written, at the scene's size.
    QVERIFY(QImage(path, "png").size() == QSize(1280, 880));
}

void TestWindowWorkbench::aboutAndIcon()
{
    Bench bench;
    QVERIFY(!bench.window->windowIcon().isNull());
    // The icon set includes a 48 × 48 size.
    QVERIFY(bench.window->windowIcon().availableSizes().contains(QSize(48, 48)));

    QString text;
    // Reads the about box's text from inside its modal loop, then closes it.
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
    bench.action("about")->trigger();
    // BENCH_VERSION comes from the build.
    QVERIFY2(text.contains(QStringLiteral(BENCH_VERSION)), qPrintable(text));
}

void TestWindowWorkbench::quitKey()
{
    Bench bench(false);
    QVERIFY(bench.showActive());
    // Closed as by the window's close button; the real program's exit
    // status is checked on the process (tst_programworkbench).
    QTest::keyClick(bench.window.get(), Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q leaves the window hidden.
    QVERIFY(!bench.window->isVisible());
}

QTEST_MAIN(TestWindowWorkbench)
#include "tst_windowworkbench.moc"
