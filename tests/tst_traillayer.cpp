// P's old trail settles into a raster layer when X's trail is cleared. The
// view must still show exactly what the literal design (one item per segment)
// shows, with the same stacking, anywhere the view can look.

#include "movingpointwindow.h"
#include "randomsource.h"
#include "scriptedrandomsource.h"
#include "traillayer.h"
#include "trailrecorder.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Rounding of 8-bit compositing may differ by this much per channel.
constexpr int Tolerance = 3;

// Pushes P down by `ticks` steps of almost 4 units, past the scene's bottom.
std::unique_ptr<ScriptedRandomSource> sinkingTarget(int ticks, quint64 seed)
{
    auto random = std::make_unique<ScriptedRandomSource>(
            std::make_unique<Pursuit::EngineRandomSource>(seed));
    for (int i = 0; i < ticks; ++i)
        random->step(0.999, 4);
    return random;
}

} // namespace

class TestTrailLayer : public QObject
{
    Q_OBJECT

private slots:
    void pictureMatchesLiteral_data();
    void pictureMatchesLiteral();
    void repaintedScreenMatchesLiteral();
};

void TestTrailLayer::pictureMatchesLiteral_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<int>("sinkingTicks");
    QTest::addColumn<int>("ticks");

    QTest::newRow("program's window") << QSize(1600, 900) << 0 << 20000;
    QTest::newRow("window larger than the scene") << QSize(2400, 1500) << 0 << 20000;
    QTest::newRow("P far below the scene") << QSize(2400, 1500) << 400 << 3000;
    QTest::newRow("small window, scrolled") << QSize(700, 500) << 0 << 5000;
}

void TestTrailLayer::pictureMatchesLiteral()
{
    QFETCH(QSize, windowSize);
    QFETCH(int, sinkingTicks);
    QFETCH(int, ticks);

    MovingPointWindow window(sinkingTarget(sinkingTicks, 7));
    window.timer->stop();
    window.resize(windowSize);
    window.show();
    TrailRecorder recorder(window);
    recorder.run(ticks);

    QVERIFY(window.trailLayer());
    const int difference = TrailRecorder::maxChannelDifference(recorder.viewPicture(),
                                                               recorder.literalPicture());
    qInfo() << "largest channel difference" << difference << "dpr"
            << window.view->devicePixelRatioF();
    QVERIFY(difference >= 0);
    QVERIFY2(difference <= Tolerance, qPrintable(QString::number(difference)));
}

// The picture on screen is built by many partial repaints, tick after tick, as
// the timer-driven program builds it; the layer's tiles are drawn in pieces.
void TestTrailLayer::repaintedScreenMatchesLiteral()
{
    MovingPointWindow window(std::make_unique<Pursuit::EngineRandomSource>(11));
    if (window.devicePixelRatioF() != 1)
        QSKIP("the offscreen platform grabs scaled windows only in part");
    window.timer->stop();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TrailRecorder recorder(window);
    for (int i = 0; i < 4000; ++i) {
        recorder.tick();
        QCoreApplication::processEvents();
    }
    QVERIFY(window.trailLayer());

    const QRect viewport(window.view->viewport()->mapTo(&window, QPoint()),
                         window.view->viewport()->size());
    const QImage wholeWindow = window.screen()->grabWindow(window.winId()).toImage();
    const qreal ratio = wholeWindow.devicePixelRatio();
    const QImage screen = wholeWindow.copy(QRect(viewport.topLeft() * ratio, viewport.size() * ratio));
    const int difference =
            TrailRecorder::maxChannelDifference(screen, recorder.literalPicture());
    qInfo() << "largest channel difference on screen" << difference;
    QVERIFY(difference >= 0);
    QVERIFY2(difference <= Tolerance, qPrintable(QString::number(difference)));
}

QTEST_MAIN(TestTrailLayer)
#include "tst_traillayer.moc"
