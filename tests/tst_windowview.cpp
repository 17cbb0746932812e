// The view of the window and the moves of a replay, driven as a user drives
// them: View ▸ Fit engagement, Zoom in/out, Ctrl+wheel and Actual size; Save
// picture; Run ▸ Clear trails; and, after a replay, Step back (`,`), Go to
// tick… and Go to closest approach, each of which must leave the window
// exactly where single steps from the engagement's start leave it.

#include "approachextent.h"
#include "exactcompare.h"
#include "movingpointwindow.h"
#include "replaydialog.h"
#include "runcontrol.h"
#include "scenepicture.h"
#include "scriptedrandomsource.h"
#include "stdoutcapture.h"
#include "traillayer.h"
#include "viewzoom.h"
#include "workbench.h"
#include "workbenchfixture.h"

#include "pursuit/run/engagementtrace.h"

#include "pursuit/laneengine.h"
#include "pursuit/plugins.h"
#include "pursuit/registry.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGraphicsLineItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace {

constexpr quint64 Seed = 20260103;

struct Bench : WorkbenchFixture
{
    Bench() : WorkbenchFixture(Seed) {}

    QString status(const char *name) const { return statusField(name)->text(); }

    QGraphicsView &view() const { return *window->view; }

    // The part of the scene the view shows now.
    QRectF visible() const
    {
        return view().mapToScene(view().viewport()->rect()).boundingRect();
    }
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

// Run ▸ Replay engagement… of a sweep's cell, answered by typing.
void replay(Bench &bench, quint64 seed, quint32 engagement)
{
    bool answered = false;
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<ReplayDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        type(dialog, "seed", QString::number(seed));
        type(dialog, "engagement", QString::number(engagement));
        dialog->findChild<QGroupBox *>(QStringLiteral("envelope"))->setChecked(false);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        answered = true;
    });
    bench.action(QStringLiteral("replay"))->trigger();
    QVERIFY(answered);
    QVERIFY(bench.window->isReplaying());
    QVERIFY(bench.showActive());
}

// The README's replay: Lead against Drift at 0.75 and 1.0 (where the
// sliders start), seed 42, engagement 3, which escapes after 616 ticks with
// X far above the scene for a third of them.
void replayReadmesEscape(Bench &bench)
{
    QCOMPARE(bench.window->coeff_slider->value(), 75);
    QCOMPARE(bench.window->turn_slider->value(), 10);
    replay(bench, 42, 3);
}

// Every position the headless run of the replayed engagement records, its
// start included.
QList<Pursuit::TickRecord> tracedRun(const MovingPointWindow &window)
{
    QList<Pursuit::TickRecord> records;
    Pursuit::runEngagement(*window.replayedJob(), window.replayedEngagement(),
                           [&](const Pursuit::TickRecord &r) { records.append(r); });
    return records;
}

// All that a step changes in the window and its workbench.
struct Snapshot
{
    QPointF currentP, lastP, currentX, lastX;
    double heading = 0;
    TickReport tick;
    std::uint32_t replayTicks = 0;
    std::optional<Pursuit::EngagementOutcome> outcome;
    QList<QLineF> trailX;
    QList<QLineF> trailP;
    QPointF markerP, markerX;
    QStringList status;
};

Snapshot snapshot(const Bench &bench)
{
    const MovingPointWindow &w = *bench.window;
    Snapshot s;
    s.currentP = w.current_pos_p;
    s.lastP = w.last_pos_p;
    s.currentX = w.current_pos_x;
    s.lastX = w.last_pos_x;
    s.heading = w.angle_x;
    s.tick = w.lastTick();
    s.replayTicks = w.replayedTicks();
    s.outcome = w.replayOutcome();
    for (const QGraphicsLineItem *line : w.path_items_x)
        s.trailX.append(line->line());
    for (const QGraphicsLineItem *line : w.recentPathItemsP())
        s.trailP.append(line->line());
    s.markerP = w.point_p->pos();
    s.markerX = w.point_x->pos();
    for (const char *name :
         {"outcomes", "capture-rate", "median-time", "distance", "tick", "replay"})
        s.status.append(bench.status(name));
    return s;
}

void compareSnapshots(const Snapshot &actual, const Snapshot &expected)
{
    QCOMPARE(actual.replayTicks, expected.replayTicks);
    QCOMPARE_EXACT(actual.currentP, expected.currentP);
    QCOMPARE_EXACT(actual.lastP, expected.lastP);
    QCOMPARE_EXACT(actual.currentX, expected.currentX);
    QCOMPARE_EXACT(actual.lastX, expected.lastX);
    QCOMPARE_EXACT(actual.heading, expected.heading);
    QCOMPARE(actual.tick.wrapped, expected.tick.wrapped);
    QCOMPARE(actual.tick.intercepted, expected.tick.intercepted);
    QCOMPARE_EXACT(actual.tick.distance, expected.tick.distance);
    QCOMPARE_EXACT(actual.tick.aim, expected.tick.aim);
    QCOMPARE(actual.outcome.has_value(), expected.outcome.has_value());
    if (actual.outcome) {
        QCOMPARE(actual.outcome->ticks, expected.outcome->ticks);
        QCOMPARE(actual.outcome->captured, expected.outcome->captured);
        QCOMPARE_EXACT(actual.outcome->closestApproach, expected.outcome->closestApproach);
    }
    QCOMPARE(actual.trailX.size(), expected.trailX.size());
    for (qsizetype i = 0; i < actual.trailX.size(); ++i)
        QCOMPARE_EXACT(actual.trailX.at(i), expected.trailX.at(i));
    QCOMPARE(actual.trailP.size(), expected.trailP.size());
    for (qsizetype i = 0; i < actual.trailP.size(); ++i)
        QCOMPARE_EXACT(actual.trailP.at(i), expected.trailP.at(i));
    QCOMPARE_EXACT(actual.markerP, expected.markerP);
    QCOMPARE_EXACT(actual.markerX, expected.markerX);
    QCOMPARE(actual.status, expected.status);
}

// Answers Run ▸ Go to tick…'s dialog with `tick`, typed.
void goToTick(Bench &bench, int tick, int expectedMaximum)
{
    bool answered = false;
    QTimer::singleShot(0, bench.window.get(), [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->intMinimum(), 0);
        QCOMPARE(dialog->intMaximum(), expectedMaximum);
        auto *edit = dialog->findChild<QLineEdit *>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QString::number(tick));
        QTest::keyClick(edit, Qt::Key_Return);
        answered = true;
    });
    bench.action(QStringLiteral("go-to-tick"))->trigger();
    QVERIFY(answered);
    QVERIFY(bench.showActive());
}

// A Ctrl+wheel turn of `notches` over the viewport at `at`.
void ctrlWheel(QWidget *viewport, const QPoint &at, int notches)
{
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

QImage grabViewport(const Bench &bench)
{
    return bench.view().viewport()->grab().toImage();
}

} // namespace

class TestWindowView : public QObject
{
    Q_OBJECT

private slots:
    // First: the other tests' headless runs end the loading of plugins.
    void jumpsLeavePluginsLoadable();
    void fitShowsTheWholeReplay();
    void pictureCoversTheReplay();
    void zoomStepsAndWheel();
    void actualSizeIsTheDefault();
    void replayMoves_data();
    void replayMoves();
    void stepBackOnlyAfterAReplay();
    void clearTrails();
    void replayStartsOnACleanScene();
};

void TestWindowView::jumpsLeavePluginsLoadable()
{
    // The moves run ahead to the engagement's end as the window runs it,
    // not on the headless engines, whose first run ends the loading of plugins.
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    replayReadmesEscape(bench);
    QCOMPARE(bench.workbench->replayNavigator().lastTick(), 616u);
    bench.action(QStringLiteral("go-to-closest"))->trigger();
    QCOMPARE(w.replayedTicks(), 257u);
    QTest::keyClick(&w, Qt::Key_Comma);
    QCOMPARE(w.replayedTicks(), 256u);
    QVERIFY(!w.replayOutcome());
    try {
        Pursuit::loadPlugin(PLUGIN_FILE);
    } catch (const Pursuit::PluginError &error) {
        QFAIL(error.what());
    }
}

void TestWindowView::fitShowsTheWholeReplay()
{
    Bench bench;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    replayReadmesEscape(bench);
    const QList<Pursuit::TickRecord> records = tracedRun(*bench.window);
    QCOMPARE(records.size(), 617);
    for (int i = 1; i < records.size(); ++i)
        QTest::keyClick(bench.window.get(), Qt::Key_Period);
    QVERIFY(bench.window->replayOutcome());

    // At actual size the view shows part of the scene only, nothing above it.
    const QRectF scene = bench.window->scene->sceneRect();
    QVERIFY(scene.contains(bench.visible()));
    double highest = 0;
    for (const Pursuit::TickRecord &record : records)
        highest = std::min(highest, record.interceptor.y);
    QVERIFY2(highest < -200, qPrintable(QString::number(highest)));

    QTest::keyClick(bench.window.get(), Qt::Key_F);
    QVERIFY(!bench.workbench->viewZoom().isActualSize());
    const QRectF visible = bench.visible();
    QVERIFY(visible.contains(scene));
    for (const Pursuit::TickRecord &record : records) {
        QVERIFY2(visible.contains(ExactCompare::point(record.target)),
                 qPrintable(QStringLiteral("P at tick %1").arg(record.tick)));
        QVERIFY2(visible.contains(ExactCompare::point(record.interceptor)),
                 qPrintable(QStringLiteral("X at tick %1").arg(record.tick)));
    }
    // No more than needed: the scene and the path fill the viewport along one side.
    const QRectF extent = ApproachExtent::of(*bench.window);
    QVERIFY(extent.width() >= visible.width() * 0.95 || extent.height() >= visible.height() * 0.95);

    // The scene's edge shows: white inside, shaded outside.
    const QImage shown = grabViewport(bench);
    const QPoint inside = bench.view().mapFromScene(scene.center());
    const QPoint above = bench.view().mapFromScene(QPointF(scene.left() + 20, highest / 2));
    QCOMPARE(QColor(shown.pixel(inside)), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(above)), ScenePicture::outsideColour());
}

void TestWindowView::pictureCoversTheReplay()
{
    Bench bench;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    replayReadmesEscape(bench);
    const QList<Pursuit::TickRecord> records = tracedRun(*bench.window);
    for (int i = 1; i < records.size(); ++i)
        QTest::keyClick(bench.window.get(), Qt::Key_Period);

    // File ▸ Save picture…, as a user answers its dialog.
    QTemporaryDir dir;
    for (const char *name : {"replay.png", "replay.svg"}) {
        bool answered = false;
        QTimer::singleShot(0, bench.window.get(), [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(dir.filePath(QLatin1String(name)));
            QTest::keyClick(dialog, Qt::Key_Return);
            answered = true;
        });
        bench.action(QStringLiteral("save-picture"))->trigger();
        QVERIFY(answered);
    }

    const QRect extent = ApproachExtent::of(*bench.window).toAlignedRect();
    QVERIFY(extent.top() < -200);
    QCOMPARE(extent.left(), 0);
    QVERIFY(extent.right() > 1280); // P just past the right edge
    QCOMPARE(extent.bottom(), 879);
    const QImage image(dir.filePath(QStringLiteral("replay.png")), "png");
    // The caption's band below the approach's area.
    QCOMPARE(image.size(), extent.size() + QSize(0, ScenePicture::CaptionHeight));
    // Every point of X's path is drawn, above the scene too: nowhere the
    // plain shade of the plane outside.
    const QColor outside = ScenePicture::outsideColour();
    int drawnAbove = 0;
    for (const Pursuit::TickRecord &record : records) {
        const QPointF at = ExactCompare::point(record.interceptor) - QPointF(extent.topLeft());
        QVERIFY(image.rect().contains(at.toPoint()));
        if (record.interceptor.y < -3) {
            QVERIFY2(QColor(image.pixel(at.toPoint())) != outside,
                     qPrintable(QStringLiteral("X at tick %1").arg(record.tick)));
            ++drawnAbove;
        }
    }
    QVERIFY(drawnAbove > 200);

    // The SVG's view box is the same rectangle, in the scene's coordinates,
    // and the caption's band below it.
    QFile svg(dir.filePath(QStringLiteral("replay.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray box = QStringLiteral("viewBox=\"%1 %2 %3 %4\"")
                                   .arg(extent.left())
                                   .arg(extent.top())
                                   .arg(extent.width())
                                   .arg(extent.height() + ScenePicture::CaptionHeight)
                                   .toLatin1();
    QVERIFY2(svg.readAll().contains(box), box.constData());
}

void TestWindowView::zoomStepsAndWheel()
{
    Bench bench;
    QVERIFY(bench.showActive());
    ViewZoom &zoom = bench.workbench->viewZoom();
    QCOMPARE(zoom.scale(), 1.0);

    QTest::keySequence(bench.window.get(), QKeySequence::ZoomIn);
    QCOMPARE(zoom.scale(), 1.25);
    QTest::keyClick(bench.window.get(), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(zoom.scale(), 1.25 * 1.25);
    for (int i = 0; i < 3; ++i)
        QTest::keySequence(bench.window.get(), QKeySequence::ZoomOut);
    QCOMPARE(zoom.scale(), 0.8);
    // Zoomed out, the whole scene is in view with room around it.
    QVERIFY(bench.visible().contains(bench.window->scene->sceneRect()));

    // Ctrl+wheel zooms about the point under the mouse; a wheel alone scrolls.
    bench.action(QStringLiteral("actual-size"))->trigger();
    QWidget *viewport = bench.view().viewport();
    const QPoint mouse(viewport->width() / 3, viewport->height() / 4);
    const QPointF under = bench.view().mapToScene(mouse);
    ctrlWheel(viewport, mouse, 2);
    QCOMPARE(zoom.scale(), 1.25 * 1.25);
    QVERIFY((bench.view().mapToScene(mouse) - under).manhattanLength() < 1);
    ctrlWheel(viewport, mouse, -1);
    QCOMPARE(zoom.scale(), 1.25);
    QVERIFY((bench.view().mapToScene(mouse) - under).manhattanLength() < 1);
    QWheelEvent plain(QPointF(mouse), viewport->mapToGlobal(QPointF(mouse)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    QCOMPARE(zoom.scale(), 1.25);

    // Steps stop at the extremes.
    for (int i = 0; i < 40; ++i)
        bench.action(QStringLiteral("zoom-out"))->trigger();
    QCOMPARE(zoom.scale(), ViewZoom::MinimumScale);
    for (int i = 0; i < 80; ++i)
        bench.action(QStringLiteral("zoom-in"))->trigger();
    QCOMPARE(zoom.scale(), ViewZoom::MaximumScale);
}

void TestWindowView::actualSizeIsTheDefault()
{
    // Whatever the zooms, Actual size is the view as the window starts:
    // the same transform, scroll range and position, items and pixels.
    Bench bench;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(bench.window.get(), Qt::Key_Period);
    QGraphicsView &view = bench.view();
    const QImage before = grabViewport(bench);
    const QList<QGraphicsItem *> items = bench.window->scene->items();
    const QRectF sceneRect = view.sceneRect();
    const QPoint scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
    const QPoint range(view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->maximum());
    QCOMPARE(sceneRect, QRectF(0, 0, 1280, 880));
    QVERIFY(view.transform().isIdentity());
    QCOMPARE(view.backgroundBrush().style(), Qt::NoBrush);

    QTest::keyClick(bench.window.get(), Qt::Key_F);
    QVERIFY(view.backgroundBrush().style() != Qt::NoBrush);
    QTest::keySequence(bench.window.get(), QKeySequence::ZoomIn);
    ctrlWheel(view.viewport(), QPoint(10, 10), -3);
    QVERIFY(!view.transform().isIdentity());

    QTest::keyClick(bench.window.get(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(bench.workbench->viewZoom().isActualSize());
    QVERIFY(view.transform().isIdentity());
    QCOMPARE(view.sceneRect(), sceneRect);
    QCOMPARE(QPoint(view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->maximum()),
             range);
    QCOMPARE(QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value()),
             scroll);
    QCOMPARE(view.backgroundBrush().style(), Qt::NoBrush);
    QCOMPARE(bench.window->scene->items(), items);
    QCOMPARE(grabViewport(bench), before);
}

void TestWindowView::replayMoves_data()
{
    QTest::addColumn<QString>("law");
    QTest::addColumn<QString>("target");
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<quint32>("engagement");

    // The README's escape; a law with memory (the line of sight's last
    // angle) against a target with its own draws; a capture.
    QTest::newRow("lead, drift, escape") << "lead" << "drift" << 42ull << 3u;
    QTest::newRow("pn, weave, capture") << "pn" << "weave" << 7ull << 2u;
    QTest::newRow("lead, jink, capture") << "lead" << "jink" << 5ull << 3u;
}

void TestWindowView::replayMoves()
{
    QFETCH(QString, law);
    QFETCH(QString, target);
    QFETCH(quint64, seed);
    QFETCH(quint32, engagement);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    bench.action("law-" + law)->trigger();
    bench.action("target-" + target)->trigger();
    replay(bench, seed, engagement);

    // Stepped from the start to the end, remembering every tick.
    QList<Snapshot> stepped{snapshot(bench)};
    while (!w.replayOutcome()) {
        QTest::keyClick(&w, Qt::Key_Period);
        stepped.append(snapshot(bench));
    }
    const int last = int(stepped.size()) - 1;
    const auto at = [&](int tick) {
        compareSnapshots(snapshot(bench), stepped.at(tick));
    };

    // Back with `,` from the end, one tick at a time, then forward again.
    for (int tick = last - 1; tick >= last - 3; --tick) {
        QTest::keyClick(&w, Qt::Key_Comma);
        at(tick);
        if (QTest::currentTestFailed())
            return;
    }
    QTest::keyClick(&w, Qt::Key_Period);
    at(last - 2);
    QTest::keyClick(&w, Qt::Key_Period);
    QTest::keyClick(&w, Qt::Key_Period);
    at(last);

    // Go to tick N is N steps from the start, the end and the start too.
    for (const int tick : {last / 3, 1, last, 0, last / 2}) {
        goToTick(bench, tick, last);
        at(tick);
        if (QTest::currentTestFailed())
            return;
    }
    QTest::keyClick(&w, Qt::Key_Comma);
    at(last / 2 - 1);
    QTest::keyClick(&w, Qt::Key_Period);
    QTest::keyClick(&w, Qt::Key_Period);
    at(last / 2 + 1);
    // Nothing before the start.
    goToTick(bench, 0, last);
    QTest::keyClick(&w, Qt::Key_Comma);
    at(0);

    // The closest approach is the trace's.
    const Pursuit::Run::EngagementTrace trace =
            Pursuit::Run::EngagementTrace::record(*w.replayedJob(), engagement);
    QVERIFY(trace.closestTick() > 0);
    bench.action(QStringLiteral("go-to-closest"))->trigger();
    at(int(trace.closestTick()));
    QCOMPARE_EXACT(w.lastTick().distance, trace.rows().at(trace.closestTick() - 1).distance);

    // Playing on from a jump runs the rest of the engagement.
    bench.action(QStringLiteral("speed-8x"))->trigger();
    QTest::keyClick(&w, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(bench.workbench->runControl().isPaused(), 20000);
    at(last);
}

void TestWindowView::stepBackOnlyAfterAReplay()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    for (const char *name : {"step-back", "go-to-tick", "go-to-closest"})
        QVERIFY2(!bench.action(QLatin1String(name))->isEnabled(), name);
    QTest::keyClick(&w, Qt::Key_Period);
    const QPointF x = w.current_pos_x;
    QTest::keyClick(&w, Qt::Key_Comma);
    QCOMPARE_EXACT(w.current_pos_x, x);

    replay(bench, 42, 0);
    for (const char *name : {"step-back", "go-to-tick", "go-to-closest"})
        QVERIFY2(bench.action(QLatin1String(name))->isEnabled(), name);
    // Running, a replay goes back by Go to tick… alone, which pauses it.
    QTest::keyClick(&w, Qt::Key_Space);
    QVERIFY(!bench.action(QStringLiteral("step-back"))->isEnabled());
    goToTick(bench, 5, int(bench.workbench->replayNavigator().lastTick()));
    QVERIFY(bench.workbench->runControl().isPaused());
    QCOMPARE(w.replayedTicks(), 5u);

    // The reset button ends the replay, and with it the moves.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);
    for (const char *name : {"step-back", "go-to-tick", "go-to-closest"})
        QVERIFY2(!bench.action(QLatin1String(name))->isEnabled(), name);
}

void TestWindowView::clearTrails()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    // Long enough for wraps or captures, so that P's older trail has settled.
    for (int i = 0; i < 1400; ++i)
        bench.action(QStringLiteral("step"))->trigger();
    QVERIFY(w.trailLayer());
    QVERIFY(w.trailLayer()->tileCount() > 0);
    QVERIFY(!w.recentPathItemsP().isEmpty() || !w.path_items_x.isEmpty());
    const QPointF p = w.current_pos_p;

    bench.action(QStringLiteral("clear-trails"))->trigger();
    QVERIFY(w.path_items_x.isEmpty());
    QVERIFY(w.recentPathItemsP().isEmpty());
    QCOMPARE(w.trailLayer()->tileCount(), 0);
    QVERIFY(!w.trailLayer()->segmentBounds());
    QVERIFY(w.trailLayer()->boundingRect().isEmpty());
    QCOMPARE_EXACT(w.current_pos_p, p);
    QCOMPARE(ApproachExtent::of(w), w.scene->sceneRect());

    // The run goes on drawing from where it stands.
    bench.action(QStringLiteral("step"))->trigger();
    QCOMPARE(w.recentPathItemsP().size(), 1);
    QCOMPARE_EXACT(w.recentPathItemsP().first()->line().p1(), p);
}

void TestWindowView::replayStartsOnACleanScene()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    StdoutCapture capture;
    QVERIFY(bench.showActive());
    for (int i = 0; i < 1400; ++i)
        bench.action(QStringLiteral("step"))->trigger();
    QVERIFY(w.trailLayer()->tileCount() > 0);

    replay(bench, 42, 3);
    QVERIFY(w.path_items_x.isEmpty());
    QVERIFY(w.recentPathItemsP().isEmpty());
    QCOMPARE(w.trailLayer()->tileCount(), 0);
    // Its own path alone: one segment of each point a tick.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(&w, Qt::Key_Period);
    const QList<Pursuit::TickRecord> records = tracedRun(w);
    QCOMPARE(w.recentPathItemsP().size(), 10);
    QCOMPARE(w.path_items_x.size(), 10);
    QCOMPARE_EXACT(w.recentPathItemsP().first()->line().p1(), records.first().target);
    QCOMPARE_EXACT(w.path_items_x.first()->line().p1(), records.first().interceptor);
}

QTEST_MAIN(TestWindowView)
#include "tst_windowview.moc"
