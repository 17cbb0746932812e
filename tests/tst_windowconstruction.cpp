// The window as its constructor leaves it: widgets, texts, scene, view, timer
// and the simulation's starting state; and clear_path_x.

#include "movingpointwindow.h"
#include "scriptedrandomsource.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Each slot builds its own window through makeWindow, whose ScriptedRandomSource is given no
// steps, and checks it without driving ticks. Widgets are reached through the layouts, the central
// widget's horizontal layout to the panel and then the panel's vertical layout, and compared with
// the window's public fields, so the on-screen order and the members that point into it are
// checked together. Only layoutOnResize shows the window, and it stops the constructor's timer
// first. The clear_path_x checks put their own TrackedLine items into path_items_x and the scene,
// beside the two markers the constructor adds.
std::unique_ptr<MovingPointWindow> makeWindow()
{
    return std::make_unique<MovingPointWindow>(std::make_unique<ScriptedRandomSource>());
}

// The panel is the first item of the central widget's layout; nullptr if that layout is not a
// QHBoxLayout, so callers can QVERIFY it.
QWidget *controlPanel(MovingPointWindow &window)
{
    auto *mainLayout = qobject_cast<QHBoxLayout *>(window.centralWidget()->layout());
    return mainLayout ? mainLayout->itemAt(0)->widget() : nullptr;
}

// Records its own deletion, to check that cleared segments are freed.
class TrackedLine : public QGraphicsLineItem
{
public:
    // The flag must outlive the item, since the destructor writes through the pointer; the line's
    // geometry is arbitrary.
    TrackedLine(bool *deleted) : QGraphicsLineItem(0, 0, 1, 1), m_deleted(deleted) {}
    ~TrackedLine() override { *m_deleted = true; }

private:
    bool *m_deleted;
};

} // namespace

class TestWindowConstruction : public QObject
{
    Q_OBJECT

private slots:
    void frame();
    void panelOrder_data();
    void panelOrder();
    void parameters();
    void sliders_data();
    void sliders();
    void connectionsMadeOnce();
    void sceneAndView();
    void layoutOnResize();
    void timerRunning();
    void startingState();
    void markersAndStacking();
    void clearPathRemovesAndDeletes();
    void clearPathOnEmptyTrail();
};

void TestWindowConstruction::frame()
{
    auto window = makeWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Vantorel - Control Panel"));
    QCOMPARE(window->size(), QSize(1600, 900));
    QVERIFY(!window->isVisible());
    QVERIFY(window->findChildren<QToolBar *>().isEmpty());
    QVERIFY(!window->findChild<QStatusBar *>());
    QVERIFY(!window->findChild<QMenuBar *>());
}

void TestWindowConstruction::panelOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");

    // Index is the position in the panel's vertical layout, kind the exact class name or
    // "stretch", text the expected label or button text.
    QTest::newRow("heading") << 0 << "QLabel" << QStringLiteral("### Control Panel ###");
    QTest::newRow("reset button") << 1 << "QPushButton" << QStringLiteral("位置をリセット");
    QTest::newRow("coefficient caption") << 2 << "QLabel" << QStringLiteral("追尾係数: ");
    QTest::newRow("coefficient value") << 3 << "QLabel" << QStringLiteral("0.75");
    QTest::newRow("coefficient slider") << 4 << "QSlider" << QString();
    QTest::newRow("turn caption") << 5 << "QLabel" << QStringLiteral("旋回速度: ");
    QTest::newRow("turn value") << 6 << "QLabel" << QStringLiteral("1.0");
    QTest::newRow("turn slider") << 7 << "QSlider" << QString();
    QTest::newRow("stretch") << 8 << "stretch" << QString();
}

void TestWindowConstruction::panelOrder()
{
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QString, text);

    auto window = makeWindow();
    QWidget *panel = controlPanel(*window);
    QVERIFY(panel);
    auto *controls = qobject_cast<QVBoxLayout *>(panel->layout());
    QVERIFY(controls);
    // Nine items: the eight widgets of the rows below and the trailing stretch.
    QCOMPARE(controls->count(), 9);

    QLayoutItem *item = controls->itemAt(index);
    // A spacer has no widget, so the stretch row returns before the widget checks; this also keeps
    // index 8 out of the eight-entry fields array.
    if (kind == QLatin1String("stretch")) {
        QVERIFY(item->spacerItem());
        QCOMPARE(controls->stretch(index), 0);
        return;
    }
    QWidget *widget = item->widget();
    QVERIFY(widget);
    // Compared by exact class name, so a subclass of QLabel or QSlider would fail the row.
    QCOMPARE(widget->metaObject()->className(), kind.toLatin1());
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        // Shown as written: the hash signs are no markup.
        QVERIFY(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()));
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button, window->reset_btn);
    }

    // Indexed by layout position, nullptr where the window keeps no member (heading and captions),
    // so only the rows with a field are matched against it.
    QWidget *const fields[] = {nullptr, window->reset_btn, nullptr, window->coeff_label,
                               window->coeff_slider, nullptr, window->turn_label,
                               window->turn_slider};
    if (fields[index])
        QCOMPARE(widget, fields[index]);
}

void TestWindowConstruction::parameters()
{
    auto window = makeWindow();
    QCOMPARE(window->p_coeff, 0.75);
    QCOMPARE(window->turn_speed, 1.0);
}

void TestWindowConstruction::sliders_data()
{
    QTest::addColumn<bool>("coefficient");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");

    // Positions 75 and 10 sit beside the values 0.75 and 1.0 that parameters() and the value
    // labels show.
    QTest::newRow("coefficient") << true << 0 << 200 << 75;
    QTest::newRow("turn speed") << false << 1 << 100 << 10;
}

void TestWindowConstruction::sliders()
{
    QFETCH(bool, coefficient);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);

    auto window = makeWindow();
    QSlider *slider = coefficient ? window->coeff_slider : window->turn_slider;
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), minimum);
    QCOMPARE(slider->maximum(), maximum);
    QCOMPARE(slider->value(), value);
    // With tracking on, valueChanged fires while dragging, not only on release.
    QVERIFY(slider->hasTracking());
}

void TestWindowConstruction::connectionsMadeOnce()
{
    // Each connection exists exactly once: the first disconnect removes it,
    // a second one finds nothing left.
    auto window = makeWindow();
    MovingPointWindow *w = window.get();
    // disconnect returns true only if it removed a connection; && skips the second call when the
    // first fails, and a second success would mean a duplicate connection.
    const auto once = [](auto disconnectOne) { return disconnectOne() && !disconnectOne(); };
    QVERIFY(once([&] {
        return disconnect(w->reset_btn, &QPushButton::clicked, w, &MovingPointWindow::reset_all_positions);
    }));
    QVERIFY(once([&] {
        return disconnect(w->coeff_slider, &QSlider::valueChanged, w, &MovingPointWindow::update_params);
    }));
    QVERIFY(once([&] {
        return disconnect(w->turn_slider, &QSlider::valueChanged, w, &MovingPointWindow::update_params);
    }));
    QVERIFY(once([&] {
        return disconnect(w->timer, &QTimer::timeout, w, &MovingPointWindow::update_frame);
    }));
}

void TestWindowConstruction::sceneAndView()
{
    auto window = makeWindow();
    // The scene's size is fixed at 1280 x 880, independent of the window's 1600 x 900;
    // layoutOnResize checks it stays so after a resize.
    QCOMPARE(window->sw, 1280);
    QCOMPARE(window->sh, 880);
    QCOMPARE(window->scene->sceneRect(), QRectF(0, 0, 1280, 880));
    QCOMPARE(window->view->scene(), window->scene);
    QVERIFY(window->view->renderHints().testFlag(QPainter::Antialiasing));
}

void TestWindowConstruction::layoutOnResize()
{
    auto window = makeWindow();
    // Only the layout matters here; a tick while waiting would draw past the script.
    window->timer->stop();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget *panel = controlPanel(*window);
    QCOMPARE(panel->width(), 300);
    QVERIFY(panel->geometry().right() < window->view->geometry().left());

    window->resize(900, 500);
    // QTRY_COMPARE waits because the platform may apply the resize only after events are
    // processed.
    QTRY_COMPARE(window->size(), QSize(900, 500));
    QCOMPARE(panel->width(), 300);
    QCOMPARE(window->scene->sceneRect(), QRectF(0, 0, 1280, 880));
    // Strictly narrower than 900 minus the panel's 300, leaving room for the layout's margins and
    // spacing.
    QVERIFY(window->view->width() < 900 - 300);
}

void TestWindowConstruction::timerRunning()
{
    auto window = makeWindow();
    QVERIFY(window->timer->isActive());
    // 20 ms gives 50 ticks a second, which is the soak test's 180,000 ticks for an hour.
    QCOMPARE(window->timer->interval(), 20);
    QVERIFY(!window->timer->isSingleShot());
}

void TestWindowConstruction::startingState()
{
    auto window = makeWindow();
    // Current and last positions start equal, so before any tick each point's last position equals
    // its current one.
    QCOMPARE(window->current_pos_p, QPointF(50, 250));
    QCOMPARE(window->last_pos_p, QPointF(50, 250));
    QCOMPARE(window->current_pos_x, QPointF(1280, 300));
    QCOMPARE(window->last_pos_x, QPointF(1280, 300));
    QCOMPARE(window->speed_x, 3.0);
    QCOMPARE(window->angle_x, 180.0);
    QVERIFY(window->path_items_x.isEmpty());
    QCOMPARE(window->path_pen_p, QPen(QColor(255, 0, 0, 100), 2));
    QCOMPARE(window->path_pen_x, QPen(QColor(0, 0, 255, 100), 2));
}

void TestWindowConstruction::markersAndStacking()
{
    auto window = makeWindow();
    // init_entities ran once: the scene holds exactly the two markers.
    const QList<QGraphicsItem *> items = window->scene->items(Qt::DescendingOrder);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0), window->point_x); // X on top of P
    QCOMPARE(items.at(1), window->point_p);

    QCOMPARE(window->point_p->rect(), QRectF(0, 0, 6, 6));
    QCOMPARE(window->point_x->rect(), QRectF(0, 0, 8, 8));
    QCOMPARE(window->point_p->pos(), QPointF(0, 0));
    QCOMPARE(window->point_x->pos(), QPointF(0, 0));
    QCOMPARE(window->point_p->brush(), QBrush(Qt::black));
    QCOMPARE(window->point_x->brush(), QBrush(Qt::blue));
    QCOMPARE(window->point_p->pen(), QPen(Qt::black));
    QCOMPARE(window->point_x->pen(), QPen(Qt::blue));
    QCOMPARE(window->point_p->zValue(), 0.0);
    QCOMPARE(window->point_x->zValue(), 0.0);
}

void TestWindowConstruction::clearPathRemovesAndDeletes()
{
    auto window = makeWindow();
    // One flag per line; each TrackedLine sets its own when deleted.
    bool deleted[3] = {false, false, false};
    for (bool &flag : deleted) {
        auto *line = new TrackedLine(&flag);
        window->scene->addItem(line);
        window->path_items_x.append(line);
    }
    // Five items: the two markers and the three added lines.
    QCOMPARE(window->scene->items().size(), 5);

    window->clear_path_x();
    QVERIFY(window->path_items_x.isEmpty());
    QCOMPARE(window->scene->items().size(), 2);
    // Removal from the scene alone would leave the flags false; all three true means clear_path_x
    // also deleted each item.
    QVERIFY(deleted[0] && deleted[1] && deleted[2]);
    QVERIFY(window->scene->items().contains(window->point_p));
    QVERIFY(window->scene->items().contains(window->point_x));
}

void TestWindowConstruction::clearPathOnEmptyTrail()
{
    auto window = makeWindow();
    // The second call finds an empty list and must still leave the two markers untouched.
    window->clear_path_x();
    window->clear_path_x();
    QVERIFY(window->path_items_x.isEmpty());
    QCOMPARE(window->scene->items().size(), 2);
}

QTEST_MAIN(TestWindowConstruction)
#include "tst_windowconstruction.moc"
