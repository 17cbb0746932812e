/*
 * Runs a replay from the window's Run menu. ask() opens the replay dialog with the window's law,
 * target and slider positions and the last answer, applies the answered target and gains, starts
 * the replay job and locks both sliders. tick() then runs one replayed frame, records it and
 * pauses the run control on the frame that ends the engagement. The jumps go through the
 * navigator, which restarts the replay and runs it up to the tick wanted, and each one emits moved
 * with the tick reached.
 */
#include "replaycontroller.h"

#include "runcontrol.h"
#include "runstatistics.h"
#include "workbenchmenus.h"

#include <QInputDialog>
#include <QSlider>

ReplayController::ReplayController(MovingPointWindow &window, RunControl &run,
                                   RunStatistics &statistics, WorkbenchMenus &menus,
                                   QObject *parent)
    : QObject(parent), m_window(window), m_run(run), m_statistics(statistics), m_menus(menus),
      m_navigator(window, statistics)
{
}

void ReplayController::ask()
{
    ReplayDialog dialog(settings(), m_window.engagementParams(), &m_window);
    // The last OK's seed, engagement and heights refill the fields.
    if (m_lastRequest)
        dialog.setAnswer(m_lastRequest->seed, m_lastRequest->engagement, m_lastRequest->start);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_lastRequest = Request{dialog.seed(), dialog.engagement(), dialog.start()};
    // Applied before the job is made, so the window's target and sliders already hold the answer
    // when replayJob and startReplay run.
    apply(dialog.settings());

    m_window.startReplay(m_window.replayJob(dialog.seed(), dialog.engagement(), dialog.start()),
                         dialog.engagement());
    // The replay is of the sliders' present positions; they hold them until
    // the reset button (or another law or target) returns to random runs.
    m_window.coeff_slider->setEnabled(false);
    m_window.turn_slider->setEnabled(false);
    // The statistics start over with the replay, and tick() then records each replayed frame.
    m_statistics.restartAfterReset();
    updateActions();
    emit started();
}

ReplayDialog::Settings ReplayController::settings() const
{
    ReplayDialog::Settings settings;
    settings.law = m_window.law();
    settings.target = m_window.target();
    settings.targetParams = m_window.targetParams();
    settings.gainPosition = m_window.coeff_slider->value();
    settings.turnPosition = m_window.turn_slider->value();
    return settings;
}

void ReplayController::apply(const ReplayDialog::Settings &settings)
{
    m_window.setTarget(settings.target, settings.targetParams);
    m_menus.checkTarget(settings.target);
    m_window.coeff_slider->setValue(settings.gainPosition);
    m_window.turn_slider->setValue(settings.turnPosition);
}

bool ReplayController::tick()
{
    // An ended replay runs no more ticks; resumed, it pauses again.
    if (m_window.replayOutcome()) {
        m_run.setPaused(true);
        return false;
    }
    // A value from replayFrame marks the frame that ends the engagement, and that tick is still
    // recorded before the run pauses.
    const bool ended = m_window.replayFrame().has_value();
    m_statistics.record(m_window.lastTick());
    if (ended)
        m_run.setPaused(true);
    return true;
}

void ReplayController::stepBack()
{
    m_navigator.stepBack();
    emit moved(m_navigator.tick());
}

void ReplayController::goToClosest()
{
    // Pausing first keeps the run control from ticking past the tick jumped to.
    m_run.setPaused(true);
    m_navigator.goTo(m_navigator.closestTick());
    emit moved(m_navigator.tick());
}

void ReplayController::goToTick()
{
    if (!m_window.isReplaying())
        return;
    m_run.setPaused(true);
    const int last = int(m_navigator.lastTick());
    bool chosen = false;
    // The answer is bounded to 0..last: with last 120 and the replay at 30, the dialog opens at 30
    // and takes nothing above 120.
    const int tick = QInputDialog::getInt(
            &m_window, tr("Go to tick"),
            tr("The replayed engagement's tick, 0 (its start) to %1 (its end):").arg(last),
            int(m_navigator.tick()), 0, last, 1, &chosen);
    // Cancel leaves the replay paused where it stood.
    if (!chosen)
        return;
    m_navigator.goTo(std::uint32_t(tick));
    emit moved(m_navigator.tick());
}

void ReplayController::updateActions()
{
    m_menus.setReplayActions(m_window.isReplaying(), m_run.isPaused());
}
