/*
 * Builds the picture's one-line title from a traced engagement's job. It gives the gain and the
 * turn speed as their scales print them, and prefixes the matchup's title unless it is the bench's
 * own. It adds the starting heights for a fixed start and any engagement parameters that changed,
 * then the seed, the engagement and the trace's summary.
 */
#include "tracetitle.h"

#include "pursuit/run/matchup.h"
#include "pursuit/run/parametertext.h"

namespace Trace {

QString title(const EngagementTrace &trace)
{
    const Pursuit::CellJob &job = trace.job();
    const Pursuit::LawInfo &law = *Pursuit::lawInfo(job.law);
    const Pursuit::Run::Matchup matchup{&law, Pursuit::targetInfo(job.target), job.targetParams};
    // The lead law's gain is "coefficient" here, as it always was.
    const QString gainName = matchup.law->id == Pursuit::LeadLawId
            ? QStringLiteral("coefficient")
            : QLatin1String(law.gainTitle);
    // The gain is printed through the law's own gain scale, so its precision follows the law.
    QString settings = QStringLiteral("%1 %2, turn speed %3")
                               .arg(gainName,
                                    QString::fromStdString(law.gainScale.valueText(job.params.gain)),
                                    QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(job.params.turnSpeed)));
    if (!matchup.isStandard())
        settings = QString::fromStdString(matchup.title()) + QStringLiteral(": ") + settings;
    // Heights are printed with no decimals, so 120.4 shows as "120".
    if (job.fixedStart) {
        settings += QStringLiteral(", starting heights P %1, X %2")
                            .arg(job.targetStartY, 0, 'f', 0)
                            .arg(job.interceptorStartY, 0, 'f', 0);
    }
    const QString changed = QString::fromStdString(Pursuit::Run::ParameterText::changedText(job.engagement));
    // Empty when every parameter is at its default, which leaves no stray comma.
    if (!changed.isEmpty())
        settings += QStringLiteral(", ") + changed;
    return QStringLiteral("%1; seed %2, engagement %3: %4")
            .arg(settings, QString::number(job.seed), QString::number(trace.engagement()),
                 QString::fromStdString(trace.summary()));
}

} // namespace Trace
