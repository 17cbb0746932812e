// One hour of ticks (180,000) of the real window with seeded draws: the scene
// stays small, X's trail list and the scene agree throughout, memory does not
// follow the number of segments, and at the end the view still shows exactly
// the literal design's picture of every segment drawn.

#include "movingpointwindow.h"
#include "pursuit/randomsource.h"
#include "pursuit/benchsettings.h"
#include "traillayer.h"
#include "trailrecorder.h"

#include <QFile>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <unistd.h>

namespace {

constexpr int HourOfTicks = 180000;
constexpr int CheckEvery = 1000;

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Every item of X's trail is in the scene, and every X segment in the scene is
// in the list.
bool trailListAgreesWithScene(const MovingPointWindow &window)
{
    const QList<QGraphicsItem *> items = window.scene->items();
    const QSet<QGraphicsItem *> inScene(items.cbegin(), items.cend());
    for (QGraphicsLineItem *line : window.path_items_x) {
        if (!inScene.contains(line))
            return false;
    }
    const QSet<QGraphicsLineItem *> listed(window.path_items_x.cbegin(),
                                           window.path_items_x.cend());
    for (QGraphicsItem *item : items) {
        auto *line = qgraphicsitem_cast<QGraphicsLineItem *>(item);
        if (line && line->pen() == window.path_pen_x && !listed.contains(line))
            return false;
    }
    return true;
}

} // namespace

class TestTrailSoak : public QObject
{
    Q_OBJECT

private slots:
    void hourOfTicks();
};

void TestTrailSoak::hourOfTicks()
{
    MovingPointWindow window(std::make_unique<Pursuit::EngineRandomSource>(2026));
    window.timer->stop();
    window.show();
    TrailRecorder recorder(window);

    // P's step is 2 units, so X's trail is cleared at least once per crossing.
    const qsizetype longestApproach = qsizetype(window.sw / Pursuit::TargetStepX) + 1;
    qint64 residentAtHalf = 0;
    for (int tick = 1; tick <= HourOfTicks; ++tick) {
        recorder.tick();
        if (tick % CheckEvery)
            continue;
        // Lets the scene and the view catch up, as the program's event loop does.
        QCoreApplication::processEvents();
        QVERIFY2(trailListAgreesWithScene(window), qPrintable(QString::number(tick)));
        QVERIFY(window.recentPathItemsP().size() <= longestApproach);
        // Both markers, the layer, and the segments since X's last clear.
        QCOMPARE(window.scene->items().size(),
                 3 + window.path_items_x.size() + window.recentPathItemsP().size());
        if (tick == HourOfTicks / 2)
            residentAtHalf = residentBytes();
    }

    // Pixels only where the trail went: the scene's 1280 x 880 and its margin.
    QVERIFY(window.trailLayer()->tileCount() <= 40);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's own bookkeeping swamps the figure.
    Q_UNUSED(residentAtHalf);
#else
    // Items for the second half's 90,000 segments would take well over 100 MB.
    const qint64 growth = residentBytes() - residentAtHalf;
    qInfo() << "resident memory grew by" << growth / 1024 << "KB over the second half hour";
    QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString::number(growth)));
#endif

    const int difference = TrailRecorder::maxChannelDifference(recorder.viewPicture(),
                                                               recorder.literalPicture());
    qInfo() << "largest channel difference after an hour" << difference;
    QVERIFY(difference >= 0);
    QVERIFY2(difference <= 3, qPrintable(QString::number(difference)));
}

QTEST_MAIN(TestTrailSoak)
#include "tst_trailsoak.moc"
