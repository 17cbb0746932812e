#ifndef WORKBENCH_H
#define WORKBENCH_H

#include "approachlog.h"
#include "movingpointwindow.h"
#include "replaydialog.h"
#include "replaynavigator.h"
#include "runstatistics.h"

#include <QKeySequence>
#include <QObject>

#include <cstdint>
#include <optional>

QT_BEGIN_NAMESPACE
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
QT_END_NAMESPACE

class BatchRunner;
class OverlayItem;
class RunControl;
class StatusField;
class ViewZoom;

// What the program adds around the bench's window for a user who studies the
// law: a menu bar (File, Run, View, Law, Help), pause, single steps and
// speeds, the replay of one headless engagement, overlays of what the law
// sees, another law or target motion, the engagement's parameters (speeds,
// capture radius, seeker, airframe), live statistics in a status bar,
// saving the scene as a picture, and the window's icon. A replay can be
// stepped back and jumped to any tick; the view zooms and fits the engagement.
//
// With every addition at its default (running at 1x, every overlay off) the
// window runs and draws exactly as it does alone: one tick per timer event,
// the same items in the same stacking.
//
// The actions have object names ("pause", "step", "speed-8x", "aim-point",
// "law-pn", "target-weave", "replay", "engagement-parameters", ...) by which
// tests find and trigger them as a user does.
class Workbench : public QObject
{
    Q_OBJECT

public:
    // Attaches to `window`, which must outlive the workbench; takes over its
    // frame timer's events.
    explicit Workbench(MovingPointWindow &window);
    ~Workbench() override;

    RunControl &runControl() const { return *m_run; }
    ViewZoom &viewZoom() const { return *m_zoom; }
    const ReplayNavigator &replayNavigator() const { return m_navigator; }
    const RunStatistics &statistics() const { return m_statistics; }
    // The window's own approach so far, as File ▸ Export approach as CSV… writes it.
    const ApproachLog &approachLog() const { return m_approachLog; }
    // Run ▸ Run N approaches…
    BatchRunner &batchRunner() const { return *m_batchRunner; }
    // The overlays' item; null until an overlay is first turned on.
    OverlayItem *overlay() const { return m_overlay; }

    // The status bar's texts, as shown.
    QString outcomesText() const;
    QString rateText() const;
    QString medianText() const;
    QString distanceText() const;
    QString tickText() const;
    QString speedText() const;
    // The replayed engagement and how far it got; empty when none is replayed.
    QString replayText() const;
    // The engagement parameters not at their defaults; empty at the defaults.
    QString engagementText() const;
    // What a saved picture carries below the scene: the law, the target with
    // its parameters, the gains, the engagement parameters not at their
    // defaults and the replay, as the status bar names them.
    QString captionText() const;
    // How the window starts a new approach after one ended.
    QString restartText() const;

    // Loads the plugin at `path` and lists its laws and targets in the Law
    // menu, as "Load plugin…" does with the file chosen; false, after a
    // message box that says why, when it does not load.
    bool loadPlugin(const QString &path);

private:
    void buildFileMenu();
    void buildRunMenu();
    void buildViewMenu();
    void buildLawMenu();
    void buildEngagementMenu();
    // Adds an action for every law, and every target, that has none yet:
    // those of plugins loaded since the menu was built.
    void addLawActions();
    void addTargetActions();
    // The plugins of the search path, loaded as the window starts; a
    // plugin that does not load is named in the status bar.
    void loadSearchPath();
    void choosePlugin();
    void buildHelpMenu();
    void buildStatusBar();
    void setWindowIcon();

    QAction *addAction(QMenu *menu, const QString &name, const QString &text,
                       const QKeySequence &shortcut = QKeySequence());
    void tick();
    void replayTick();
    void chooseLaw(int law);
    // Whether the law runs against the target; otherwise says why and
    // checks the menus' entries of the pair that runs again.
    bool pairRuns(int law, int target);
    void chooseTarget(int target);
    // A new approach, started as the reset button starts one.
    void restart();
    // The reset button's (or restart's) new approach has begun: the figures
    // start again and a replay is over.
    void approachRestarted();
    void replayEngagement();
    // What the replay dialog offers: the window's law, target and gains.
    ReplayDialog::Settings replaySettings() const;
    // The target and the gains the dialog was answered with, taken by the
    // window (and its menu and sliders) for the replay and after it.
    void applyReplaySettings(const ReplayDialog::Settings &settings);
    // Run ▸ Go to tick…: the dialog, and the replay moved to the tick given.
    void goToTick();
    // The replay has moved to another tick by a jump: redrawn at once.
    void replayMoved();
    // Stepping back and the jumps work while a replay is shown.
    void updateReplayActions();
    // Engagement ▸ Parameters…: the dialog, and on OK a new approach with them.
    void chooseEngagementParams();
    void updateOverlay();
    void updateOverlayParts();
    void updateStatus();
    // Markers (when paused), overlays and status bar redrawn now, for a
    // change that no tick follows at once: a reset, another law or target.
    void showAtOnce();
    void savePicture();
    // The name a picture is written to: as typed when it ends in a picture's
    // suffix, otherwise with the suffix of the chosen filter.
    static QString pictureName(const QString &typed, const QString &filter);
    // Whether `path` may be written: it is new, or the user agrees to replace it.
    bool confirmReplacing(const QString &path);
    void showAbout();

    MovingPointWindow &m_window;
    RunControl *m_run = nullptr;
    RunStatistics m_statistics;
    ApproachLog m_approachLog;
    BatchRunner *m_batchRunner = nullptr;
    OverlayItem *m_overlay = nullptr;
    // Whether a tick has aimed since the approach (or the replay) started.
    bool m_aimSinceRestart = false;
    ReplayNavigator m_navigator;
    ViewZoom *m_zoom = nullptr;

    QAction *m_stepAction = nullptr;
    QAction *m_stepBackAction = nullptr;
    QAction *m_goToTickAction = nullptr;
    QAction *m_goToClosestAction = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QList<QAction *> m_overlayActions; // in OverlayItem::Part order
    QMenu *m_lawMenu = nullptr;
    QMenu *m_targetMenu = nullptr;
    QActionGroup *m_lawGroup = nullptr;
    QActionGroup *m_targetGroup = nullptr;
    QAction *m_lawsEnd = nullptr; // the separator after the laws
    QAction *m_markersOnTopAction = nullptr;

    // The last replay asked for, offered again by the dialog.
    struct ReplayRequest
    {
        std::uint64_t seed = 0;
        std::uint32_t engagement = 0;
        std::optional<MovingPointWindow::StartHeights> start;
    };
    std::optional<ReplayRequest> m_lastReplay;

    StatusField *m_outcomesLabel = nullptr;
    StatusField *m_rateLabel = nullptr;
    StatusField *m_medianLabel = nullptr;
    StatusField *m_distanceLabel = nullptr;
    StatusField *m_tickLabel = nullptr;
    StatusField *m_replayLabel = nullptr;
    StatusField *m_lawLabel = nullptr;
    StatusField *m_targetLabel = nullptr;
    StatusField *m_gainsLabel = nullptr;
    StatusField *m_engagementLabel = nullptr;
    StatusField *m_speedLabel = nullptr;
    StatusField *m_restartLabel = nullptr;
};

#endif // WORKBENCH_H
