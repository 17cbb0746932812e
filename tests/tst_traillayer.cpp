// P's old trail settles into a raster layer when X's trail is cleared. The
// view must still show exactly what the literal design (one item per segment)
// shows, with the same stacking, anywhere the view can look.

#include "movingpointwindow.h"
#include "pursuit/randomsource.h"
#include "scriptedrandomsource.h"
#include "traillayer.h"
#include "trailrecorder.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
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
    void stackingKept();
    void wrapSettlesBeforeItsOwnSegment();
    void ratioChangeKeepsOldPixels();
    void farSegmentsClamped_data();
    void farSegmentsClamped();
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

// Markers first, then the layer, then the live segments tick by tick: P's,
// then X's, as the literal design stacks them.
void TestTrailLayer::stackingKept()
{
    MovingPointWindow window(std::make_unique<Pursuit::EngineRandomSource>(5));
    window.timer->stop();
    TrailRecorder recorder(window);
    while (!window.trailLayer())
        recorder.tick();
    recorder.run(20);

    const QList<QGraphicsItem *> items = window.scene->items(Qt::AscendingOrder);
    QCOMPARE(items.size(), 3 + window.recentPathItemsP().size() + window.path_items_x.size());
    QCOMPARE(items.at(0), window.point_p);
    QCOMPARE(items.at(1), window.point_x);
    QCOMPARE(items.at(2), window.trailLayer());
    QCOMPARE(window.path_items_x.size(), window.recentPathItemsP().size());
    for (qsizetype i = 0; i < window.path_items_x.size(); ++i) {
        QCOMPARE(items.at(3 + 2 * i), window.recentPathItemsP().at(i));
        QCOMPARE(items.at(4 + 2 * i), window.path_items_x.at(i));
    }
    for (QGraphicsItem *item : items)
        QCOMPARE(item->zValue(), 0.0);
}

// On a wrap-around X's trail is cleared before the tick adds P's segment, so
// the older segments settle and the new one stays an item above the layer.
void TestTrailLayer::wrapSettlesBeforeItsOwnSegment()
{
    auto random = std::make_unique<ScriptedRandomSource>();
    ScriptedRandomSource &script = *random;
    MovingPointWindow window(std::move(random));
    window.timer->stop();
    script.step(0.5, 2).step(0.5, -2).step(0.5, 0);
    for (int i = 0; i < 3; ++i)
        window.update_frame();
    QCOMPARE(window.recentPathItemsP().size(), 3);
    QVERIFY(!window.trailLayer());

    window.current_pos_p = QPointF(1280, 400);
    script.step(0.5, 0).u(0.25);
    window.update_frame();

    QVERIFY(window.trailLayer());
    QCOMPARE(window.recentPathItemsP().size(), 1);
    QCOMPARE(window.recentPathItemsP().first()->line(), QLineF(0, 400, 0, 400));
    QCOMPARE(window.path_items_x.size(), 1);
    QCOMPARE(window.scene->items(Qt::AscendingOrder),
             QList<QGraphicsItem *>({window.point_p, window.point_x, window.trailLayer(),
                                     window.recentPathItemsP().first(),
                                     window.path_items_x.first()}));
}

// Moved to a screen of another ratio, the layer keeps what it holds and paints
// what comes next at the new ratio.
void TestTrailLayer::ratioChangeKeepsOldPixels()
{
    QGraphicsScene scene(0, 0, 1280, 880);
    auto *layer = new TrailLayer;
    scene.addItem(layer);
    const QPen pen(QColor(255, 0, 0, 100), 2);
    layer->paintSegments({QLineF(100, 100, 600, 100)}, pen, 1);
    layer->paintSegments({QLineF(100, 300, 600, 300)}, pen, 2);
    QCOMPARE(layer->devicePixelRatio(), 2.0);
    QVERIFY(layer->boundingRect().contains(QRectF(100, 100, 500, 200)));

    QImage picture(1280, 880, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    scene.render(&painter, picture.rect(), scene.sceneRect());
    painter.end();
    for (int y : {100, 300}) {
        const QColor drawn = picture.pixelColor(350, y);
        QVERIFY2(drawn.red() == 255 && drawn.green() < 200, qPrintable(QString::number(y)));
    }
    QCOMPARE(picture.pixelColor(350, 200), QColor(Qt::white));
}

// P's height is an unbounded random walk: a segment however far away keeps
// its tile indices within int, in a tile at the outermost index.
void TestTrailLayer::farSegmentsClamped_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("key");

    QTest::newRow("beyond int tiles down") << 1e12 << TrailLayer::MaxTileKey;
    QTest::newRow("far up") << -1e300 << -TrailLayer::MaxTileKey;
    QTest::newRow("within reach") << -300.0 << -2;
}

void TestTrailLayer::farSegmentsClamped()
{
    QFETCH(double, y);
    QFETCH(int, key);

    QCOMPARE(TrailLayer::tileKey(y / TrailLayer::TileSize), key);
    TrailLayer layer;
    layer.paintSegments({QLineF(10, y, 12, y + 3)}, QPen(QColor(255, 0, 0, 100), 2), 1);
    QCOMPARE(layer.tileCount(), 1);
}

QTEST_MAIN(TestTrailLayer)
#include "tst_traillayer.moc"
