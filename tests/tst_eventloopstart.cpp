// The frame timer's first tick comes from the event loop: constructing and
// showing the window runs none, however long it takes; the loop's first
// timeout runs exactly one and places both markers.

#include "movingpointwindow.h"
#include "scriptedrandomsource.h"

#include <QGraphicsEllipseItem>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

class TestEventLoopStart : public QObject
{
    Q_OBJECT

private slots:
    void firstTickComesFromTheLoop();
};

void TestEventLoopStart::firstTickComesFromTheLoop()
{
    auto script = std::make_unique<ScriptedRandomSource>();
    ScriptedRandomSource *random = script.get();
    random->step(0.5, 2);
    MovingPointWindow window(std::move(script));
    window.show();
    // Several timer periods pass before the loop runs: still no tick.
    QThread::msleep(3 * window.timer->interval());

    QVERIFY(random->log().isEmpty());
    QCOMPARE(window.point_p->pos(), QPointF(0, 0));
    QCOMPARE(window.point_x->pos(), QPointF(0, 0));

    QSignalSpy ticks(window.timer, &QTimer::timeout);
    QVERIFY(ticks.wait(5000));

    QCOMPARE(ticks.count(), 1);
    QCOMPARE(random->log().size(), 2); // one tick of P's motion: u, then k
    QCOMPARE(window.current_pos_p, QPointF(52, 251));
    QCOMPARE(window.point_p->pos(), window.current_pos_p - QPointF(3, 3));
    QCOMPARE(window.point_x->pos(), window.current_pos_x - QPointF(4, 4));
    QVERIFY(window.current_pos_x != QPointF(1280, 300));
}

QTEST_MAIN(TestEventLoopStart)
#include "tst_eventloopstart.moc"
