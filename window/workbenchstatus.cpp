#include "workbenchstatus.h"

#include "engagementcaption.h"
#include "engagementdialog.h"
#include "movingpointwindow.h"
#include "runcontrol.h"
#include "runstatistics.h"
#include "statusfield.h"

#include "pursuit/benchsettings.h"

#include <QStatusBar>

namespace {

const QString Dash = QStringLiteral("–");

QString number(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

WorkbenchStatus::WorkbenchStatus(MovingPointWindow &window, const RunStatistics &statistics,
                                 const RunControl &run, QObject *parent)
    : QObject(parent), m_window(window), m_statistics(statistics), m_run(run)
{
    // The run's figures on the left, where a passing message covers them;
    // what is shown and at what pace on the right, always in view.
    QStatusBar *bar = m_window.statusBar();
    // Short of room, the replay's line and the engagement parameters give
    // way first, then the capture rate's interval and the median's seconds
    // (each whole in its tooltip).
    const auto addField = [bar](const char *name, int kept) {
        auto *field = new StatusField(QLatin1String(name), kept);
        bar->addWidget(field);
        return field;
    };
    const auto addPermanentField = [bar](const char *name, int kept) {
        auto *field = new StatusField(QLatin1String(name), kept);
        bar->addPermanentWidget(field);
        return field;
    };
    m_outcomesLabel = addField("outcomes", StatusField::Readable);
    m_rateLabel = addField("capture-rate", StatusField::Figure);
    m_medianLabel = addField("median-time", StatusField::Figure);
    m_distanceLabel = addField("distance", StatusField::Figure); // "distance 1234.5"
    m_tickLabel = addField("tick", StatusField::Readable);
    m_replayLabel = addField("replay", StatusField::Brief);
    m_lawLabel = addPermanentField("law", StatusField::Readable);
    m_targetLabel = addPermanentField("target", StatusField::Readable);
    m_gainsLabel = addPermanentField("gains", StatusField::Readable);
    m_engagementLabel = addPermanentField("engagement", StatusField::Brief);
    m_restartLabel = addPermanentField("restart-rule", StatusField::Brief);
    // Named in a few words, which leave the figures their room; the rule in
    // full in the tooltip.
    m_restartLabel->setField(tr("window's restarts"));
    m_restartLabel->setToolTip(restartText());
    m_speedLabel = addPermanentField("speed", StatusField::Readable);
}

QString WorkbenchStatus::outcomesText() const
{
    return tr("captured %1, escaped %2").arg(m_statistics.captured()).arg(m_statistics.escaped());
}

QString WorkbenchStatus::rateText() const
{
    const Pursuit::CaptureStatistics &outcomes = m_statistics.outcomes();
    const auto interval = outcomes.captureRateInterval();
    if (!interval)
        return tr("capture rate %1").arg(Dash);
    return tr("capture rate %1 [%2, %3]")
            .arg(number(outcomes.captureRate(), 3), number(interval->low, 3),
                 number(interval->high, 3));
}

QString WorkbenchStatus::medianText() const
{
    const auto median = m_statistics.outcomes().medianTicks();
    if (!median)
        return tr("median time %1").arg(Dash);
    return tr("median time %1 ticks (%2 s)")
            .arg(QString::number(*median), number(*median * Pursuit::SecondsPerTick, 2));
}

QString WorkbenchStatus::distanceText() const
{
    const auto distance = m_statistics.distance();
    return tr("distance %1").arg(distance ? number(*distance, 1) : Dash);
}

QString WorkbenchStatus::tickText() const
{
    // A replay's tick is the headless engagement's, its last one included.
    if (m_window.isReplaying())
        return tr("tick %1 of the replay").arg(m_window.replayedTicks());
    return tr("tick %1 of the approach, %2 in all")
            .arg(m_statistics.approachTicks())
            .arg(m_statistics.ticksRun());
}

QString WorkbenchStatus::speedText() const
{
    const QString speed = RunControl::speedText(m_run.speed());
    return m_run.isPaused() ? tr("paused (%1)").arg(speed) : speed;
}

QString WorkbenchStatus::replayText() const
{
    const Pursuit::CellJob *job = m_window.replayedJob();
    if (!job)
        return QString();
    QString text = tr("replay: seed %1, engagement %2")
                           .arg(job->seed)
                           .arg(m_window.replayedEngagement());
    if (job->fixedStart)
        text += tr(", starts P %1, X %2").arg(job->targetStartY).arg(job->interceptorStartY);
    const auto outcome = m_window.replayOutcome();
    if (!outcome)
        return text;
    if (outcome->captured) {
        return tr("%1: captured at tick %2 (%3 s)")
                .arg(text)
                .arg(outcome->ticks)
                .arg(number(outcome->ticks * Pursuit::SecondsPerTick, 2));
    }
    return tr("%1: escaped after %2 ticks; closest approach %3")
            .arg(text)
            .arg(outcome->ticks)
            .arg(number(outcome->closestApproach, 3));
}

QString WorkbenchStatus::engagementText() const
{
    return EngagementDialog::changesText(m_window.engagementParams());
}

QString WorkbenchStatus::restartText() const
{
    return tr("restart: P at (%1, %2) after a capture, on from the left after an escape")
            .arg(Pursuit::TargetRestartX)
            .arg(Pursuit::TargetRestartY);
}

void WorkbenchStatus::update()
{
    m_outcomesLabel->setField(outcomesText());
    m_rateLabel->setField(rateText());
    m_medianLabel->setField(medianText());
    // A replay is one engagement: its line says how it ended, which these
    // figures of one outcome would only repeat, in room the line needs.
    // Nor does the window's rule for restarting approaches apply to it.
    for (StatusField *figure : {m_outcomesLabel, m_rateLabel, m_medianLabel, m_restartLabel})
        figure->setVisible(!m_window.isReplaying());
    m_distanceLabel->setField(distanceText());
    m_tickLabel->setField(tickText());
    m_speedLabel->setField(speedText());
    m_replayLabel->setField(replayText());
    const EngagementCaption caption(m_window);
    m_lawLabel->setField(caption.law());
    m_targetLabel->setField(caption.target());
    m_gainsLabel->setField(caption.gains());
    m_engagementLabel->setField(caption.engagement());
}
