#ifndef MOVINGPOINTWINDOW_H
#define MOVINGPOINTWINDOW_H

#include "pursuit/celljob.h"
#include "pursuit/engagement.h"
#include "pursuit/guidancelaw.h"
#include "pursuit/registry.h"
#include "tickreport.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPen>
#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>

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
class RandomSource;
}

// The test bench's one window: a control panel on the left, the scene with
// target P and interceptor X on the right. The core's engagement owns the
// run: its points, X's heading, the gains and the model it runs with; the
// simulation methods apply its results to the scene.
//
// The fields are public so that tests, benchmarks and tools can drive the
// window tick by tick and inspect every part of its state. They show the
// engagement's state as each tick (or reset) left it; one changed between
// ticks is taken in by the engagement before the next.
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
    // Takes every trail off the scene, P's settled ones in the trail layer
    // too; the markers stay, and the next ticks draw on a clean scene.
    void clearTrails();
    void intercept_point_p();

    // The source every draw comes from now: the program's, or a replay's stream.
    Pursuit::RandomSource &randomSource() const;

    // The law X steers by and the motion P follows, by their numbers in the
    // core's registry; the lead law and the drift at start. Another law gives
    // the first slider its gain's scale and caption and the position it had
    // when that law was last chosen (its starting gain the first time), and
    // sets the gain from it. The points stay where they are; the law and the
    // target start afresh, as on a new approach.
    int law() const;
    void setLaw(int law);
    int target() const;
    const Pursuit::TargetParams &targetParams() const;
    void setTarget(int target, const Pursuit::TargetParams &params);
    // The engagement model the window runs: speeds, capture radius, seeker
    // and airframe; every parameter at its default at start. Setting it
    // starts a new approach from where the points stand, as another law
    // does; X's speed_x follows its base speed. A replay runs its job's
    // parameters and the window's again once it ends.
    const Pursuit::EngagementParams &engagementParams() const { return m_engagementParams; }
    // The model the window's own tick runs with: the engagement parameters
    // with X's base speed as speed_x holds it now, which may be set between
    // ticks; the next tick takes such a speed into the parameters.
    Pursuit::EngagementParams liveEngagementParams() const;
    void setEngagementParams(const Pursuit::EngagementParams &params);
    // The first slider's caption: "追尾係数: " with the lead law.
    QLabel *coeffCaption() const { return m_coeffCaption; }

    // A headless engagement's starting heights, whole scene units: an
    // envelope's cell.
    struct StartHeights
    {
        int target = 0;
        int interceptor = 0;
    };
    // The engagements 0 to `engagement` of the headless cell that the
    // present law, target and slider positions make with `seed`, as the
    // sweep and the trace build it: a sweep's cell keyed by the two slider
    // positions or, with `start`, an envelope's cell keyed by the two heights;
    // the window's engagement parameters are the cell's.
    Pursuit::CellJob replayJob(std::uint64_t seed, std::uint32_t engagement,
                               const std::optional<StartHeights> &start = std::nullopt) const;

    // Shows engagement `engagement` of `job` from its start: every trail is
    // cleared, so the scene draws that engagement alone, and every draw
    // comes from that engagement's own stream until endReplay(), so
    // replayFrame() runs the headless engagement's ticks.
    void startReplay(const Pursuit::CellJob &job, std::uint32_t engagement);
    // Puts both points of `run` where `job`'s engagements start (the reset's
    // random heights, or the envelope cell's fixed ones) and starts the approach.
    static void placeReplayStart(Pursuit::Engagement &run, const Pursuit::CellJob &job);
    // One tick of the replay. The tick that captures or lets P escape ends
    // it and restarts nothing: both points stay where that tick left them
    // (an escaping P just past the right edge, X where it stood) with X's
    // trail, and the outcome is returned; later calls do nothing.
    std::optional<Pursuit::EngagementOutcome> replayFrame();
    bool isReplaying() const { return m_replay.has_value(); }
    // The ticks the replay has run: 0 at its start and without a replay.
    std::uint32_t replayedTicks() const;
    // The replay's engagement and job, while one is shown.
    std::uint32_t replayedEngagement() const;
    const Pursuit::CellJob *replayedJob() const;
    // How the replayed engagement ended; none while it runs.
    std::optional<Pursuit::EngagementOutcome> replayOutcome() const;
    // Draws from the program's source again; the points stay where they
    // are. The reset button ends a replay first.
    void endReplay();

    // Centres both markers on their points now instead of at the next tick:
    // for a display that must not wait for one (paused, after a reset).
    void placeMarkers();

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
    // The gains as the fields hold them.
    Pursuit::GuidanceParams guidanceParams() const;
    Pursuit::SceneSize sceneSize() const;
    // The state the fields hold, and whether it differs, bit for bit, from
    // what showState() last wrote into them: a change made from outside.
    Pursuit::RunState fieldState() const;
    bool fieldsMoved() const;
    // Writes the engagement's state into the fields, once after each tick.
    void showState(const Pursuit::RunState &state);
    void settleRecentPathP();
    // The core's engagement, ready for its next call: whatever was changed
    // from outside since the last (gains, X's speed, points, heading) taken
    // in, or a replay's gains and model; draws from the window's random source.
    Pursuit::Engagement &engagement();
    // The engagement rebuilt to draw from `random`, with the same law and
    // target; it takes the fields' state in before its next tick.
    void drawFrom(Pursuit::RandomSource &random);
    const Pursuit::SliderScale &gainScale() const;
    // The two halves of a tick on `run`: the core's advance, what the tick
    // reports, the trails and the markers; the fields are written after.
    void advanceTarget(Pursuit::Engagement &run);
    void advanceInterceptor(Pursuit::Engagement &run);
    // A tick's trail segment of P or X.
    void drawTargetStep(const Pursuit::Vec2 &from, const Pursuit::Vec2 &to);
    void drawInterceptorStep(const Pursuit::Vec2 &from, const Pursuit::Vec2 &to);
    // A marker centred on `at`.
    void placeTargetMarker(const Pursuit::Vec2 &at);
    void placeInterceptorMarker(const Pursuit::Vec2 &at);

    struct Replay
    {
        Pursuit::CellJob job;
        std::uint32_t engagement = 0;
        std::uint32_t ticks = 0;
        double closest = __builtin_huge_val(); // the law's distances before a wrap
        std::optional<Pursuit::EngagementOutcome> outcome;
    };

    std::unique_ptr<Pursuit::RandomSource> m_random;
    std::unique_ptr<Pursuit::RandomSource> m_replayRandom; // while a replay runs
    std::unique_ptr<Pursuit::Engagement> m_engagement;
    // What showState() last wrote into the fields, and whether the
    // engagement holds it (not before the first tick, nor once rebuilt).
    Pursuit::RunState m_shown;
    bool m_stateHeld = false;
    std::optional<Replay> m_replay;
    Pursuit::EngagementParams m_engagementParams = Pursuit::defaultEngagementParams();
    QLabel *m_coeffCaption = nullptr;
    QHash<int, int> m_gainPositions; // each law's slider position when another was chosen
    TrailLayer *m_trailLayer = nullptr;
    QList<QGraphicsLineItem *> m_recentPathItemsP;
    TickReport m_lastTick;
};

#endif // MOVINGPOINTWINDOW_H
