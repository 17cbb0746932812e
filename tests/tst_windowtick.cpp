// MovingPointWindow driven through its own methods and widgets: the frame
// tick (trails, markers, wrap-around, capture), the reset, the sliders as a
// user moves them, a long run that keeps X's trail list and scene in step, and
// the headless engagement reaching the same states from the same draws.

#include "pursuit/engagement.h"
#include "exactcompare.h"
#include "movingpointwindow.h"
#include "stdoutcapture.h"
#include "scriptedrandomsource.h"

#include <QApplication>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <sstream>

namespace {

// Used in reset_data as the highest value a uniform draw below 1 can take, which must still place
// a point above the bottom bound of 830.
constexpr double LargestU = 0x1.fffffffffffffp-1; // the largest double below 1

// A window whose draws the test scripts. Its timer is stopped: the test runs
// every tick itself.
struct Bench
{
    // Scripted draws are served first; once the script runs out, the fallback supplies the rest.
    explicit Bench(std::unique_ptr<Pursuit::RandomSource> fallback = nullptr)
    {
        auto script = std::make_unique<ScriptedRandomSource>(std::move(fallback));
        // A non-owning pointer, taken before the script is moved into the window, which owns it
        // from then on. Tests script and read the draws through it.
        random = script.get();
        window = std::make_unique<MovingPointWindow>(std::move(script));
        // With the timer stopped, only update_frame, reset_all_positions and the widgets move the
        // window.
        window->timer->stop();
    }

    ScriptedRandomSource *random = nullptr;
    std::unique_ptr<MovingPointWindow> window;
};

// The line items of the scene drawn with `pen`: one point's trail segments.
QList<QGraphicsLineItem *> segmentsWithPen(const QGraphicsScene &scene, const QPen &pen)
{
    // Lines are told apart by pen alone: P's trail uses path_pen_p and X's uses path_pen_x. Items
    // of other types cast to null and are skipped.
    QList<QGraphicsLineItem *> segments;
    const QList<QGraphicsItem *> items = scene.items();
    for (QGraphicsItem *item : items) {
        auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item);
        if (line && line->pen() == pen)
            segments.append(line);
    }
    return segments;
}

// P's trail segment from `from` to `to`, if the scene holds one.
bool hasTargetSegment(const MovingPointWindow &window, const QPointF &from, const QPointF &to)
{
    // Endpoints are compared exactly and in order, so a segment from `to` back to `from` does not
    // count.
    const QList<QGraphicsLineItem *> segments = segmentsWithPen(*window.scene, window.path_pen_p);
    return std::any_of(segments.cbegin(), segments.cend(), [&](const QGraphicsLineItem *line) {
        return ExactCompare::same(line->line().p1(), from)
                && ExactCompare::same(line->line().p2(), to);
    });
}

// X's trail in the scene is exactly path_items_x, a chain of segments from
// X's latest start to X.
void verifyInterceptorTrail(const MovingPointWindow &window)
{
    const QList<QGraphicsLineItem *> &trail = window.path_items_x;
    const QList<QGraphicsLineItem *> inScene = segmentsWithPen(*window.scene, window.path_pen_x);
    // Set equality shows the scene and the list hold the same items, and the size check shows none
    // is listed twice.
    QCOMPARE(QSet<QGraphicsLineItem *>(inScene.cbegin(), inScene.cend()),
             QSet<QGraphicsLineItem *>(trail.cbegin(), trail.cend()));
    QCOMPARE(inScene.size(), trail.size());
    // Each segment must be in this scene with X's pen and start exactly where the one before it
    // ends.
    for (qsizetype i = 0; i < trail.size(); ++i) {
        QCOMPARE(trail.at(i)->scene(), window.scene);
        QCOMPARE(trail.at(i)->pen(), window.path_pen_x);
        if (i > 0)
            QCOMPARE_EXACT(trail.at(i)->line().p1(), trail.at(i - 1)->line().p2());
    }
    // The chain must end exactly on X. An empty trail passes on the set and size checks alone.
    if (!trail.isEmpty())
        QCOMPARE_EXACT(trail.constLast()->line().p2(), window.current_pos_x);
}

// Stops the test at the first broken trail rather than reporting it tick after tick.
#define VERIFY_INTERCEPTOR_TRAIL(window)                                                   \
    do {                                                                                   \
        verifyInterceptorTrail(window);                                                    \
        if (QTest::currentTestFailed())                                                    \
            return;                                                                        \
    } while (false)

// The centre of a slider's handle, where a user grabs it.
QPoint handleCentre(const QSlider &slider)
{
    // The option is filled field by field from the slider, so the style computes the handle
    // rectangle where the slider draws it.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    // Follows a horizontal slider, where a right-to-left layout flips the direction.
    option.upsideDown = slider.invertedAppearance() != (slider.layoutDirection() == Qt::RightToLeft);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return slider.style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
            .center();
}

// Everything the reset must leave alone.
struct Untouched
{
    // A by-value snapshot. Comparing two snapshots with == checks every field exactly, doubles
    // included.
    explicit Untouched(const MovingPointWindow &window)
        : markerP(window.point_p->pos()),
          markerX(window.point_x->pos()),
          coeffValue(window.coeff_slider->value()),
          turnValue(window.turn_slider->value()),
          coeffText(window.coeff_label->text()),
          turnText(window.turn_label->text()),
          pCoeff(window.p_coeff),
          turnSpeed(window.turn_speed),
          speedX(window.speed_x)
    {
    }

    bool operator==(const Untouched &other) const
    {
        return markerP == other.markerP && markerX == other.markerX
                && coeffValue == other.coeffValue && turnValue == other.turnValue
                && coeffText == other.coeffText && turnText == other.turnText
                && pCoeff == other.pCoeff && turnSpeed == other.turnSpeed
                && speedX == other.speedX;
    }

    QPointF markerP;
    QPointF markerX;
    int coeffValue;
    int turnValue;
    QString coeffText;
    QString turnText;
    double pCoeff;
    double turnSpeed;
    double speedX;
};

} // namespace

class TestWindowTick : public QObject
{
    Q_OBJECT

private slots:
    void ordinaryTick();
    void edgeDoesNotWrap();
    void wrapAround();
    void interception_data();
    void interception();
    void reset_data();
    void reset();
    void resetTwiceInARow();
    void resetButtonClick();
    void sliderKeys_data();
    void sliderKeys();
    void sliderMouse();
    void longRun();
    void headlessEngagementAgrees();
    void fieldSetBetweenTicks_data();
    void fieldSetBetweenTicks();
};

void TestWindowTick::ordinaryTick()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    // X 48 to the left of P's next position, heading at it: P is predicted
    // 48 / 3 * 0.75 = 12 ticks ahead, straight on X's line.
    w.current_pos_x = w.last_pos_x = QPointF(4, 250);
    w.angle_x = 0;
    bench.random->step(0.9, 0);

    w.update_frame();

    // P stepped from its start (50, 250) by 2. Its marker sits at the point less (3, 3), which
    // gives (49, 247).
    QCOMPARE_EXACT(w.last_pos_p, QPointF(50, 250));
    QCOMPARE_EXACT(w.current_pos_p, QPointF(52, 250));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(49, 247));
    QVERIFY(hasTargetSegment(w, QPointF(50, 250), QPointF(52, 250)));

    // The heading stays 0, as X already points at the predicted point. At speed 3, X goes from x =
    // 4 to 7, and its marker sits at the point less (4, 4), which gives (3, 246).
    QCOMPARE_EXACT(w.angle_x, 0.0);
    QCOMPARE_EXACT(w.last_pos_x, QPointF(4, 250));
    QCOMPARE_EXACT(w.current_pos_x, QPointF(7, 250));
    QCOMPARE_EXACT(w.point_x->pos(), QPointF(3, 246));
    QCOMPARE(w.path_items_x.size(), 1);
    QCOMPARE_EXACT(w.path_items_x.at(0)->line().p1(), QPointF(4, 250));
    VERIFY_INTERCEPTOR_TRAIL(w);

    // The next tick continues both trails from where they end.
    bench.random->step(0.5, -2);
    w.update_frame();

    QCOMPARE_EXACT(w.current_pos_p, QPointF(54, 249));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(51, 246));
    QVERIFY(hasTargetSegment(w, QPointF(52, 250), QPointF(54, 249)));
    // X's trail now has two segments; the second starts at (7, 250), where the first ended.
    QCOMPARE(w.path_items_x.size(), 2);
    QCOMPARE_EXACT(w.last_pos_x, QPointF(7, 250));
    QCOMPARE_EXACT(w.point_x->pos(), w.current_pos_x - QPointF(4, 4));
    VERIFY_INTERCEPTOR_TRAIL(w);
    QCOMPARE(bench.random->log().size(), 4); // two draws a tick, no more
}

void TestWindowTick::edgeDoesNotWrap()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    bench.random->step(0.5, 0);
    // After one ordinary tick, P is moved by hand to 2 short of the right edge.
    w.update_frame();
    w.current_pos_p = w.last_pos_p = QPointF(1278, 500);

    bench.random->step(0.5, 1); // a wrap would draw a third time, past the script
    w.update_frame();

    // P lands exactly on x = 1280 and stays there. Reaching the edge is not a wrap, so no restart
    // draw is made and X keeps both segments.
    QCOMPARE_EXACT(w.current_pos_p, QPointF(1280, 500.5));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(1277, 497.5));
    QVERIFY(hasTargetSegment(w, QPointF(1278, 500), QPointF(1280, 500.5)));
    QCOMPARE(w.path_items_x.size(), 2); // X's trail is kept
    VERIFY_INTERCEPTOR_TRAIL(w);
}

void TestWindowTick::wrapAround()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    bench.random->step(0.5, 0).step(0.5, 0);
    w.update_frame();
    w.update_frame();
    QCOMPARE(w.path_items_x.size(), 2);
    // P is placed on x = 1280 with last_pos_p one step behind, so the next step passes the right
    // edge.
    w.current_pos_p = QPointF(1280, 440);
    w.last_pos_p = QPointF(1278, 440);
    w.angle_x = 0;

    bench.random->clearLog();
    bench.random->step(0.5, 0).u(0.5); // X restarts at 880 * 0.5
    w.update_frame();

    // Three draws: the step's two and one for X's restart height.
    QCOMPARE(bench.random->log().size(), 3);
    // P at x = 0 at its height; its segment of this tick has length zero.
    QCOMPARE_EXACT(w.current_pos_p, QPointF(0, 440));
    QCOMPARE_EXACT(w.last_pos_p, QPointF(0, 440));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(-3, 437));
    QVERIFY(hasTargetSegment(w, QPointF(0, 440), QPointF(0, 440)));

    // X's old trail is gone; X stepped from (1280, 440) with heading 180,
    // steering at P itself (P's velocity is zero), boosted by 1280 / 800.
    QCOMPARE_EXACT(w.last_pos_x, QPointF(1280, 440));
    QCOMPARE_EXACT(w.angle_x, 180.0);
    // X's step is speed 3 times 1280 / 800 = 4.8, so from x = 1280 it reaches 1275.2. The
    // comparison is fuzzy because 4.8 has no exact binary value.
    QCOMPARE(w.current_pos_x, QPointF(1275.2, 440));
    // The trail starts over with this tick's single segment, from X's restart point.
    QCOMPARE(w.path_items_x.size(), 1);
    QCOMPARE_EXACT(w.path_items_x.at(0)->line().p1(), QPointF(1280, 440));
    QCOMPARE_EXACT(w.point_x->pos(), w.current_pos_x - QPointF(4, 4));
    VERIFY_INTERCEPTOR_TRAIL(w);
}

void TestWindowTick::interception_data()
{
    QTest::addColumn<double>("startY");
    QTest::addColumn<bool>("intercepted");

    // P steps to (602, 300); X stands below it, heading straight up.
    QTest::newRow("distance 9.9") << 309.9 << true;
    QTest::newRow("distance exactly 10") << 310.0 << false;
}

void TestWindowTick::interception()
{
    QFETCH(double, startY);
    QFETCH(bool, intercepted);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    w.current_pos_p = w.last_pos_p = QPointF(600, 300);
    w.current_pos_x = w.last_pos_x = QPointF(602, startY);
    // -90 points X up the screen, toward smaller y and so toward P above it.
    w.angle_x = -90;

    bench.random->step(0.5, 0);
    // A capture makes one more draw, for X's restart height. Without a capture, no such draw is
    // scripted, and the pending check shows none is made.
    if (intercepted)
        bench.random->u(0.25); // X's new height: 880 * 0.25
    // The capture line goes to standard output and is taken from the capture as the block ends.
    QByteArray output;
    {
        StdoutCapture capture;
        w.update_frame();
        output = capture.text();
    }
    // Every scripted draw was used, and none beyond them.
    QCOMPARE(bench.random->pending(), 0);

    if (!intercepted) {
        QCOMPARE(output, QByteArray());
        QCOMPARE_EXACT(w.current_pos_p, QPointF(602, 300));
        // P is predicted 10 / 3 * 0.75 = 2.5 ticks ahead, at (607, 300): X turns by 1.
        QCOMPARE_EXACT(w.angle_x, -89.0);
        // X steps 3 at -89 degrees from (602, 310): 3 cos 89° ≈ 0.0524 to the right and 3 sin 89°
        // ≈ 2.9995 up, to about (602.0524, 307.0005). The comparison is fuzzy.
        QCOMPARE(w.current_pos_x, QPointF(602.05235721931185, 307.00045691453083));
        QCOMPARE(w.path_items_x.size(), 1);
        VERIFY_INTERCEPTOR_TRAIL(w);
        return;
    }

    QCOMPARE(output, QByteArray("Intercepted!\n"));
    QVERIFY(w.path_items_x.isEmpty()); // this tick's segment is gone too
    VERIFY_INTERCEPTOR_TRAIL(w);
    // X restarts on the right edge at height 880 * 0.25 = 220 with heading 180. P goes back to
    // (50, 250) without a draw of its own, and the two draws of the step plus X's one account for
    // all three scripted.
    QCOMPARE_EXACT(w.current_pos_x, QPointF(1280, 220));
    QCOMPARE_EXACT(w.last_pos_x, QPointF(1280, 220));
    QCOMPARE_EXACT(w.angle_x, 180.0);
    QCOMPARE_EXACT(w.point_x->pos(), QPointF(1276, 216));
    QCOMPARE_EXACT(w.current_pos_p, QPointF(50, 250));
    QCOMPARE_EXACT(w.last_pos_p, QPointF(50, 250));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(599, 297)); // P's marker shows where P was caught

    // The next approach starts from the new places, with no segment joining old and new.
    bench.random->step(0.5, 0);
    w.update_frame();
    // The new approach's first segments start at (50, 250) for P and (1280, 220) for X.
    QVERIFY(hasTargetSegment(w, QPointF(50, 250), QPointF(52, 250)));
    QCOMPARE_EXACT(w.point_p->pos(), QPointF(49, 247));
    QCOMPARE(w.path_items_x.size(), 1);
    QCOMPARE_EXACT(w.path_items_x.at(0)->line().p1(), QPointF(1280, 220));
    VERIFY_INTERCEPTOR_TRAIL(w);
}

void TestWindowTick::reset_data()
{
    QTest::addColumn<double>("uP");
    QTest::addColumn<double>("uX");
    QTest::addColumn<double>("yP");
    QTest::addColumn<double>("yX");

    // Reset heights are 50 + 780 * u: 0.5 gives 440 and 0.25 gives 245. LargestU gives 830 - 780 *
    // 2^-53, which rounds to 830 - 2^-43, the double just below 830.
    QTest::newRow("P at the top, X at the bottom") << 0.0 << LargestU << 50.0 << 830 - 0x1p-43;
    QTest::newRow("P at the bottom, X at the top") << LargestU << 0.0 << 830 - 0x1p-43 << 50.0;
    QTest::newRow("in between") << 0.5 << 0.25 << 440.0 << 245.0;
}

void TestWindowTick::reset()
{
    QFETCH(double, uP);
    QFETCH(double, uX);
    QFETCH(double, yP);
    QFETCH(double, yX);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    w.coeff_slider->setValue(120);
    w.turn_slider->setValue(35);
    bench.random->step(0.5, 1).step(0.5, 1);
    w.update_frame();
    w.update_frame();
    QCOMPARE(w.path_items_x.size(), 2);
    // A snapshot taken after two ticks, with the sliders at 120 and 35, to show the reset leaves
    // all of it alone.
    const Untouched before(w);

    bench.random->clearLog();
    // The reset takes two draws, P's height then X's, in that order.
    bench.random->u(uP).u(uX);
    w.reset_all_positions();

    QCOMPARE(bench.random->log().size(), 2);
    QVERIFY(yP < 830 && yX < 830);
    QCOMPARE_EXACT(w.current_pos_p, QPointF(50, yP));
    QCOMPARE_EXACT(w.last_pos_p, QPointF(50, yP));
    QCOMPARE_EXACT(w.current_pos_x, QPointF(1280, yX));
    QCOMPARE_EXACT(w.last_pos_x, QPointF(1280, yX));
    QCOMPARE_EXACT(w.angle_x, 180.0);
    QVERIFY(w.path_items_x.isEmpty());
    VERIFY_INTERCEPTOR_TRAIL(w);
    // Markers stay until the next tick; sliders, labels and the law's values stay.
    QVERIFY(Untouched(w) == before);
    // Slider 120 gives gain 1.2, slider 35 gives turn speed 3.5, and speed_x stays 3.
    QCOMPARE(w.p_coeff, 1.2);
    QCOMPARE(w.turn_speed, 3.5);
    QCOMPARE(w.speed_x, 3.0);
}

void TestWindowTick::resetTwiceInARow()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    bench.random->step(0.5, 0);
    w.update_frame();

    // Four draws for two resets: the first puts both at 50 + 780 * 0.5 = 440. The second puts P at
    // 245 and X at 50 + 780 * 0.75 = 635, and those stand.
    bench.random->u(0.5).u(0.5).u(0.25).u(0.75);
    w.reset_all_positions();
    w.reset_all_positions();

    // Two draws from the step and four from the resets.
    QCOMPARE(bench.random->log().size(), 6);
    QCOMPARE_EXACT(w.current_pos_p, QPointF(50, 245));
    QCOMPARE_EXACT(w.current_pos_x, QPointF(1280, 635));
    QVERIFY(w.path_items_x.isEmpty());
    VERIFY_INTERCEPTOR_TRAIL(w);

    // The first segments of the new run start at the new places.
    bench.random->step(0.5, 0);
    w.update_frame();
    QVERIFY(hasTargetSegment(w, QPointF(50, 245), QPointF(52, 245)));
    QCOMPARE(w.path_items_x.size(), 1);
    QCOMPARE_EXACT(w.path_items_x.at(0)->line().p1(), QPointF(1280, 635));
}

void TestWindowTick::resetButtonClick()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    // Shown and exposed, so the click reaches the button.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bench.random->step(0.5, 0);
    w.update_frame();
    const Untouched before(w);

    bench.random->u(0.5).u(0.25);
    // The click runs the same reset: both scripted draws are used, putting P at 440 and X at 245.
    QTest::mouseClick(w.reset_btn, Qt::LeftButton);

    QCOMPARE(bench.random->pending(), 0);
    QCOMPARE_EXACT(w.current_pos_p, QPointF(50, 440));
    QCOMPARE_EXACT(w.current_pos_x, QPointF(1280, 245));
    QCOMPARE_EXACT(w.angle_x, 180.0);
    QVERIFY(w.path_items_x.isEmpty());
    QVERIFY(Untouched(w) == before);
}

void TestWindowTick::sliderKeys_data()
{
    QTest::addColumn<bool>("coefficient"); // which slider the keys go to
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("pCoeff");
    QTest::addColumn<double>("turnSpeed");
    QTest::addColumn<QString>("coeffText");
    QTest::addColumn<QString>("turnText");

    // The coefficient slider runs 0..200 as the gain times 100, labelled with two decimals, and
    // starts at 75 with a page step of 10 (75 to 85). The turn slider runs 1..100 as the turn
    // speed times 10, labelled with one decimal, and starts at 10. Ten PageDowns take 200 to 100,
    // and nine take 100 to 10.
    const QList<int> tenPageDowns(10, Qt::Key_PageDown);
    QTest::newRow("coefficient one up") << true << QList<int>{Qt::Key_Right} << 76 << 0.76 << 1.0
                                        << "0.76" << "1.0";
    QTest::newRow("coefficient one down") << true << QList<int>{Qt::Key_Left} << 74 << 0.74 << 1.0
                                          << "0.74" << "1.0";
    QTest::newRow("coefficient page up") << true << QList<int>{Qt::Key_PageUp} << 85 << 0.85
                                         << 1.0 << "0.85" << "1.0";
    QTest::newRow("coefficient at 200") << true << QList<int>{Qt::Key_End} << 200 << 2.0 << 1.0
                                        << "2.00" << "1.0";
    QTest::newRow("coefficient at 100") << true << QList<int>{Qt::Key_End} + tenPageDowns << 100
                                        << 1.0 << 1.0 << "1.00" << "1.0";
    QTest::newRow("coefficient at 0") << true << QList<int>{Qt::Key_Home} << 0 << 0.0 << 1.0
                                      << "0.00" << "1.0";
    QTest::newRow("coefficient at 7") << true << QList<int>{Qt::Key_Home} + QList<int>(7, Qt::Key_Right)
                                      << 7 << 0.07 << 1.0 << "0.07" << "1.0";
    QTest::newRow("turn one up") << false << QList<int>{Qt::Key_Right} << 11 << 0.75 << 1.1
                                 << "0.75" << "1.1";
    QTest::newRow("turn one down") << false << QList<int>{Qt::Key_Left} << 9 << 0.75 << 0.9
                                   << "0.75" << "0.9";
    QTest::newRow("turn at 1") << false << QList<int>{Qt::Key_Home} << 1 << 0.75 << 0.1 << "0.75"
                               << "0.1";
    QTest::newRow("turn at 100") << false << QList<int>{Qt::Key_End} << 100 << 0.75 << 10.0
                                 << "0.75" << "10.0";
    QTest::newRow("turn back at 10") << false << QList<int>{Qt::Key_End} + QList<int>(9, Qt::Key_PageDown)
                                     << 10 << 0.75 << 1.0 << "0.75" << "1.0";
}

void TestWindowTick::sliderKeys()
{
    QFETCH(bool, coefficient);
    QFETCH(QList<int>, keys);
    QFETCH(int, value);
    QFETCH(double, pCoeff);
    QFETCH(double, turnSpeed);
    QFETCH(QString, coeffText);
    QFETCH(QString, turnText);

    Bench bench;
    MovingPointWindow &w = *bench.window;
    w.show();
    w.activateWindow();
    // Shown and active, so the focused slider gets the keys; QTRY_COMPARE waits for focus to
    // arrive.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSlider *slider = coefficient ? w.coeff_slider : w.turn_slider;
    slider->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), slider);

    // Spoil the other slider's value and label: the handler must rewrite both.
    if (coefficient) {
        w.turn_speed = -1;
        w.turn_label->clear();
    } else {
        w.p_coeff = -1;
        w.coeff_label->clear();
    }
    // X's position before the keys, kept to show that the sliders move nothing.
    const QPointF positionX = w.current_pos_x;

    for (int key : std::as_const(keys))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(slider->value(), value);
    QCOMPARE_EXACT(w.p_coeff, pCoeff);
    QCOMPARE_EXACT(w.turn_speed, turnSpeed);
    QCOMPARE(w.coeff_label->text(), coeffText);
    QCOMPARE(w.turn_label->text(), turnText);
    QCOMPARE_EXACT(w.current_pos_x, positionX); // the sliders move nothing
    // The sliders make no draws.
    QCOMPARE(bench.random->log().size(), 0);
}

void TestWindowTick::sliderMouse()
{
    Bench bench;
    MovingPointWindow &w = *bench.window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    // Drag the coefficient's handle beyond the slider's right end.
    QSlider *coeff = w.coeff_slider;
    const QPoint grab = handleCentre(*coeff);
    const QPoint beyond(coeff->width() + 50, grab.y());
    // Pressed at the handle's centre, moved in two steps and released beyond the right end, the
    // value clamps at the maximum 200. Only the coefficient's label changes.
    QTest::mousePress(coeff, Qt::LeftButton, {}, grab);
    QTest::mouseMove(coeff, QPoint(grab.x() + 10, grab.y()));
    QTest::mouseMove(coeff, beyond);
    QTest::mouseRelease(coeff, Qt::LeftButton, {}, beyond);
    QCOMPARE(coeff->value(), 200);
    QCOMPARE(w.p_coeff, 2.0);
    QCOMPARE(w.coeff_label->text(), QStringLiteral("2.00"));
    QCOMPARE(w.turn_label->text(), QStringLiteral("1.0"));

    // A click on the turn slider's groove left of the handle pages down to the minimum.
    QSlider *turn = w.turn_slider;
    // x = 2 is on the groove left of the handle at 10. One page step of 10 would give 0, which is
    // clamped to the minimum 1, turn speed 0.1.
    QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(2, handleCentre(*turn).y()));
    QCOMPARE(turn->value(), 1);
    QCOMPARE_EXACT(w.turn_speed, 0.1);
    QCOMPARE(w.turn_label->text(), QStringLiteral("0.1"));
    QCOMPARE(w.coeff_label->text(), QStringLiteral("2.00"));
}

void TestWindowTick::longRun()
{
    // Scripted draws run out at once; a seeded engine supplies the rest.
    Bench bench(std::make_unique<Pursuit::EngineRandomSource>(20261213));
    MovingPointWindow &w = *bench.window;

    constexpr int Ticks = 6000;
    constexpr int ResetEvery = 1700;
    constexpr int PhaseLength = 1500; // a slow turn lets P wrap; a fast one captures it
    int captures = 0;
    int wraps = 0;
    int resets = 0;
    qsizetype expectedTrail = 0;

    StdoutCapture capture;
    for (int tick = 1; tick <= Ticks; ++tick) {
        // Phases start at ticks 1, 1501, 3001 and 4501, setting the slider to 1 (turn speed 0.1),
        // 100, 1 and 100.
        if (tick % PhaseLength == 1)
            w.turn_slider->setValue((tick / PhaseLength) % 2 ? 100 : 1);
        // Resets come at ticks 1700, 3400 and 5100, before that tick's update.
        if (tick % ResetEvery == 0) {
            w.reset_all_positions();
            ++resets;
            expectedTrail = 0;
            VERIFY_INTERCEPTOR_TRAIL(w);
            QCOMPARE(w.path_items_x.size(), 0);
        }

        const qsizetype outputBefore = capture.text().size();
        w.update_frame();
        // A capture is told by new standard output, and a wrap by P at x = 0 without a capture.
        const bool captured = capture.text().size() != outputBefore;
        const bool wrapped = !captured && w.current_pos_p.x() == 0;
        captures += captured;
        wraps += wrapped;
        // A capture empties X's trail, a wrap leaves only this tick's segment, and any other tick
        // adds one.
        expectedTrail = captured ? 0 : wrapped ? 1 : expectedTrail + 1;

        QCOMPARE(w.path_items_x.size(), expectedTrail);
        // The full scene walk runs only on these ticks; the count check above runs every tick.
        if (captured || wrapped || tick % 100 == 0)
            VERIFY_INTERCEPTOR_TRAIL(w);
    }

    // Only capture lines were printed, one for each capture counted.
    QCOMPARE(capture.text(), QByteArray("Intercepted!\n").repeated(captures));
    // The run must have met each case, or the trail checks would have covered less.
    QVERIFY2(captures >= 1 && wraps >= 1 && resets >= 1,
             qPrintable(QStringLiteral("%1 captures, %2 wraps, %3 resets")
                                .arg(captures)
                                .arg(wraps)
                                .arg(resets)));
    qInfo("%d captures, %d wraps, %d resets", captures, wraps, resets);
}

void TestWindowTick::headlessEngagementAgrees()
{
    // The tools and benchmarks run the law through Pursuit::Engagement; from
    // the same draws it must reach the window's state bit for bit.
    constexpr quint64 Seed = 7;
    // Two engines on the same seed, one behind the window's empty script and one behind the
    // engagement, give both the same draws in the same order.
    Bench bench(std::make_unique<Pursuit::EngineRandomSource>(Seed));
    MovingPointWindow &w = *bench.window;
    Pursuit::EngineRandomSource engagementRandom(Seed);
    // The engagement's scene is the window's sw by sh.
    Pursuit::Engagement engagement(Pursuit::SceneSize{w.sw, w.sh}, engagementRandom);
    // Moves the window's slider and copies the turn speed it sets into the engagement, so both
    // turn alike. The other guidance values stay at GuidanceParams' defaults.
    const auto setTurnSlider = [&](int value) {
        w.turn_slider->setValue(value);
        Pursuit::GuidanceParams params;
        params.turnSpeed = w.turn_speed;
        engagement.setParams(params);
    };

    StdoutCapture capture; // the window's capture lines
    int captures = 0;
    int wraps = 0;
    for (int tick = 1; tick <= 3000; ++tick) {
        if (tick == 1 || tick == 1500)
            setTurnSlider(tick == 1 ? 1 : 50); // a slow turn lets P wrap; a fast one captures it
        // Both reset on the same tick, before ticking, so their reset draws stay aligned.
        if (tick % 1000 == 0) {
            w.reset_all_positions();
            engagement.reset();
        }
        w.update_frame();
        const Pursuit::TickOutcome outcome = engagement.tick();
        captures += outcome.intercepted;
        wraps += outcome.wrapped;

        const Pursuit::RunState &state = engagement.state();
        // Compared exactly on every tick.
        QCOMPARE_EXACT(state.currentPosP, w.current_pos_p);
        QCOMPARE_EXACT(state.lastPosP, w.last_pos_p);
        QCOMPARE_EXACT(state.currentPosX, w.current_pos_x);
        QCOMPARE_EXACT(state.lastPosX, w.last_pos_x);
        QCOMPARE_EXACT(state.angleX, w.angle_x);
    }
    // The window printed one line for each capture the engagement reported.
    QCOMPARE(capture.text(), QByteArray("Intercepted!\n").repeated(captures));
    QVERIFY2(captures >= 1 && wraps >= 1,
             qPrintable(QStringLiteral("%1 captures, %2 wraps").arg(captures).arg(wraps)));
}

// What a test sets between two ticks, in the window's fields.
enum class Setting { TargetPosition, InterceptorPose, Gain, TurnSpeed, InterceptorSpeed };

void TestWindowTick::fieldSetBetweenTicks_data()
{
    // Each row names one kind of field to set between ticks.
    QTest::addColumn<Setting>("setting");
    QTest::newRow("P's position") << Setting::TargetPosition;
    QTest::newRow("X's position and heading") << Setting::InterceptorPose;
    QTest::newRow("the gain") << Setting::Gain;
    QTest::newRow("the turn speed") << Setting::TurnSpeed;
    QTest::newRow("X's speed") << Setting::InterceptorSpeed;
}

void TestWindowTick::fieldSetBetweenTicks()
{
    // A field set from outside between ticks is where the next tick starts:
    // the window then runs as the core's engagement given the same change.
    QFETCH(Setting, setting);
    constexpr quint64 Seed = 11;
    Bench bench(std::make_unique<Pursuit::EngineRandomSource>(Seed));
    MovingPointWindow &w = *bench.window;
    Pursuit::EngineRandomSource engagementRandom(Seed);
    Pursuit::Engagement engagement(Pursuit::SceneSize{w.sw, w.sh}, engagementRandom);
    StdoutCapture quiet;
    // Five ticks for both from seed 11, so their states agree before the change.
    for (int tick = 0; tick < 5; ++tick) {
        w.update_frame();
        engagement.tick();
    }

    // The engagement's state and gains are read back, given the same change as the window's
    // fields, and set again, so both start the next tick from the same values.
    Pursuit::RunState state = engagement.state();
    Pursuit::GuidanceParams gains = engagement.params();
    switch (setting) {
    case Setting::TargetPosition:
        w.current_pos_p = QPointF(600.5, 300.25);
        state.currentPosP = {600.5, 300.25};
        break;
    case Setting::InterceptorPose:
        // Both of X's positions are set, so the next tick's segment starts from the new place.
        w.current_pos_x = w.last_pos_x = QPointF(640, 90);
        w.angle_x = -135;
        state.currentPosX = state.lastPosX = {640, 90};
        state.angleX = -135;
        break;
    case Setting::Gain:
        w.p_coeff = gains.gain = 1.5;
        break;
    case Setting::TurnSpeed:
        w.turn_speed = gains.turnSpeed = 0.2;
        break;
    case Setting::InterceptorSpeed: {
        w.speed_x = 4.5;
        // X's speed is among the engagement's model parameters, not its guidance gains.
        Pursuit::EngagementParams model = engagement.engagementParams();
        model[Pursuit::ParameterId::InterceptorSpeed] = 4.5;
        engagement.setEngagementParams(model);
        break;
    }
    }
    // Called in every case; without a change, it sets back the gains read above.
    engagement.setParams(gains);
    engagement.setState(state);

    // Forty ticks, compared exactly after each one.
    for (int tick = 0; tick < 40; ++tick) {
        w.update_frame();
        engagement.tick();
        const Pursuit::RunState &expected = engagement.state();
        QCOMPARE_EXACT(w.current_pos_p, ExactCompare::point(expected.currentPosP));
        QCOMPARE_EXACT(w.last_pos_p, ExactCompare::point(expected.lastPosP));
        QCOMPARE_EXACT(w.current_pos_x, ExactCompare::point(expected.currentPosX));
        QCOMPARE_EXACT(w.last_pos_x, ExactCompare::point(expected.lastPosX));
        QCOMPARE_EXACT(w.angle_x, expected.angleX);
    }
    // A speed so set is the window's parameter from then on.
    QCOMPARE_EXACT(w.engagementParams()[Pursuit::ParameterId::InterceptorSpeed], w.speed_x);
}

QTEST_MAIN(TestWindowTick)
#include "tst_windowtick.moc"
