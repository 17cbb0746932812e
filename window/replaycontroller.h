#ifndef REPLAYCONTROLLER_H
#define REPLAYCONTROLLER_H

#include "movingpointwindow.h"
#include "replaydialog.h"
#include "replaynavigator.h"

#include <QObject>

#include <cstdint>
#include <optional>

class RunControl;
class RunStatistics;
class WorkbenchMenus;

// The replay of one headless engagement in the window: the replay dialog
// asked and answered, the replay started, ticked by the run control, moved
// back and to any tick, and the Run menu's replay entries kept in step.
class ReplayController : public QObject
{
    Q_OBJECT

public:
    // All four must outlive the controller.
    ReplayController(MovingPointWindow &window, RunControl &run, RunStatistics &statistics,
                     WorkbenchMenus &menus, QObject *parent = nullptr);

    const ReplayNavigator &navigator() const { return m_navigator; }

    // Run ▸ Replay engagement…: the dialog, and on OK the replay started,
    // ticked from then on by tick().
    void ask();
    // One tick of the replay; an ended one runs no more and pauses the run.
    // Whether a tick ran.
    bool tick();
    // One tick back, and Run ▸ Go to closest approach: paused there.
    void stepBack();
    void goToClosest();
    // Run ▸ Go to tick…: the dialog, and the replay moved to the tick given.
    void goToTick();
    // The Run menu's replay entries as the replay and the pause stand.
    void updateActions();

signals:
    // A replay has started at its first tick: the run control is to tick it.
    void started();
    // The replay has moved to another tick by a jump, `tick` of it run.
    void moved(std::uint32_t tick);

private:
    // What the replay dialog offers: the window's law, target and gains.
    ReplayDialog::Settings settings() const;
    // The target and the gains the dialog was answered with, taken by the
    // window (and its menu and sliders) for the replay and after it.
    void apply(const ReplayDialog::Settings &settings);

    MovingPointWindow &m_window;
    RunControl &m_run;
    RunStatistics &m_statistics;
    WorkbenchMenus &m_menus;
    ReplayNavigator m_navigator;

    // The last replay asked for, offered again by the dialog.
    struct Request
    {
        std::uint64_t seed = 0;
        std::uint32_t engagement = 0;
        std::optional<MovingPointWindow::StartHeights> start;
    };
    std::optional<Request> m_lastRequest;
};

#endif // REPLAYCONTROLLER_H
