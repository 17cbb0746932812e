#ifndef WORKBENCH_H
#define WORKBENCH_H

#include "approachlog.h"
#include "movingpointwindow.h"
#include "overlayitem.h"
#include "replaynavigator.h"
#include "runstatistics.h"

#include <QObject>

#include <cstdint>

class BatchRunner;
class ReplayController;
class RunControl;
class ViewZoom;
class WorkbenchMenus;
class WorkbenchStatus;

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
// tests find and trigger them as a user does. The workbench wires its parts
// together: the menus (WorkbenchMenus), the status bar (WorkbenchStatus) and
// the replay (ReplayController).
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
    const ReplayNavigator &replayNavigator() const;
    const RunStatistics &statistics() const { return m_statistics; }
    // The window's own approach so far, as File ▸ Export approach as CSV… writes it.
    const ApproachLog &approachLog() const { return m_approachLog; }
    // Run ▸ Run N approaches…
    BatchRunner &batchRunner() const { return *m_batchRunner; }
    // The overlays' item; null until an overlay is first turned on.
    OverlayItem *overlay() const { return m_overlay; }

    // The status bar's engagement parameters not at their defaults; empty at
    // the defaults.
    QString engagementText() const;
    // What a saved picture carries below the scene: the law, the target with
    // its parameters, the gains, the engagement parameters not at their
    // defaults and the replay, as the status bar names them.
    QString captionText() const;

    // Loads the plugin at `path` and lists its laws and targets in the Law
    // menu, as "Load plugin…" does with the file chosen; false, after a
    // message box that says why, when it does not load.
    bool loadPlugin(const QString &path);

private:
    // The plugins of the search path, loaded as the window starts; a
    // plugin that does not load is named in the status bar.
    void loadSearchPath();
    void choosePlugin();
    void setWindowIcon();

    void tick();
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
    // A replay has started: the run control ticks it.
    void replayStarted();
    // The replay has moved to another tick by a jump: redrawn at once.
    void replayMoved(std::uint32_t tick);
    // Engagement ▸ Parameters…: the dialog, and on OK a new approach with them.
    void chooseEngagementParams();
    void setOverlayParts(OverlayItem::Parts parts);
    void updateOverlay();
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
    ViewZoom *m_zoom = nullptr;
    WorkbenchMenus *m_menus = nullptr;
    WorkbenchStatus *m_status = nullptr;
    ReplayController *m_replay = nullptr;
};

#endif // WORKBENCH_H
