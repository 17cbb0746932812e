#ifndef MOVINGPOINTWINDOW_H
#define MOVINGPOINTWINDOW_H

#include "pursuit/guidancelaw.h"
#include "tickreport.h"

#include <QList>
#include <QMainWindow>
#include <QPen>
#include <QPointF>

#include <memory>

QT_BEGIN_NAMESPACE
class QGraphicsEllipseItem;
class QGraphicsLineItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
QT_END_NAMESPACE

class TrailLayer;

namespace Pursuit {
class Engagement;
class RandomSource;
struct RunState;
struct SceneSize;
}

// The test bench's one window: a control panel on the left, the scene with
// target P and interceptor X on the right. It owns all state; its simulation
// methods apply the core law's results to the scene.
//
// The fields are public so that tests, benchmarks and tools can drive the
// window tick by tick and inspect every part of its state.
class MovingPointWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The program's window, drawing from a generator seeded by the system.
    MovingPointWindow();
    // The same window drawing from `random` (tests script every draw).
    explicit MovingPointWindow(std::unique_ptr<Pursuit::RandomSource> random);
    ~MovingPointWindow() override;

    // 点Pと点Xの初期化
    void init_entities();

public slots:
    // スライダーの値を変数に反映
    void update_params();
    // ボタン押下時の再配置
    void reset_all_positions();
    void update_frame();

public:
    void move_point_p();
    void clear_path_x();
    void intercept_point_p();

    Pursuit::RandomSource &randomSource() const { return *m_random; }

    // What the latest tick did; all defaults before the first.
    const TickReport &lastTick() const { return m_lastTick; }

    // P's trail older than X's last clear lives in one raster layer instead of
    // one item per segment, so a tick costs the same after days as after a
    // minute. The layer, created when the first segments settle into it; may be null.
    TrailLayer *trailLayer() const { return m_trailLayer; }
    // P's segments still in the scene as items of their own, oldest first.
    const QList<QGraphicsLineItem *> &recentPathItemsP() const { return m_recentPathItemsP; }

    // Tunable gains of the law.
    double p_coeff = 0;
    double turn_speed = 0;

    // Control panel.
    QPushButton *reset_btn = nullptr;
    QLabel *coeff_label = nullptr;
    QSlider *coeff_slider = nullptr;
    QLabel *turn_label = nullptr;
    QSlider *turn_slider = nullptr;

    // Scene and view.
    int sw = 0;
    int sh = 0;
    QGraphicsScene *scene = nullptr;
    QGraphicsView *view = nullptr;

    // Point P: the target.
    QPointF current_pos_p;
    QPointF last_pos_p;
    QGraphicsEllipseItem *point_p = nullptr;
    QPen path_pen_p;

    // Point X: the interceptor.
    QPointF current_pos_x;
    QPointF last_pos_x;
    QGraphicsEllipseItem *point_x = nullptr;
    double speed_x = 0;
    QPen path_pen_x;
    double angle_x = 0;
    QList<QGraphicsLineItem *> path_items_x;

    QTimer *timer = nullptr;

private:
    // The law's parameters and run state, read from and written back to the
    // specified fields around each call into the core.
    Pursuit::GuidanceParams guidanceParams() const;
    Pursuit::SceneSize sceneSize() const;
    Pursuit::RunState runState() const;
    void setRunState(const Pursuit::RunState &state);
    void settleRecentPathP();
    // The core's engagement over the present fields: the law's tick of this
    // window, with its draws from the window's random source.
    Pursuit::Engagement &engagement();

    std::unique_ptr<Pursuit::RandomSource> m_random;
    std::unique_ptr<Pursuit::Engagement> m_engagement;
    TrailLayer *m_trailLayer = nullptr;
    QList<QGraphicsLineItem *> m_recentPathItemsP;
    TickReport m_lastTick;
};

#endif // MOVINGPOINTWINDOW_H
