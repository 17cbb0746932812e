/*
 * Takes a snapshot of the window's law and target registry entries, target parameters, gains and
 * engagement parameters at construction, then renders them as words on demand. fields() gathers
 * law, target and gains, plus the engagement changes when there are any. text() joins the fields
 * with separator().
 */
#include "engagementcaption.h"

#include "engagementdialog.h"
#include "pursuit/run/matchup.h"
#include "movingpointwindow.h"

#include "pursuit/benchsettings.h"

EngagementCaption::EngagementCaption(const MovingPointWindow &window)
    : m_law(*Pursuit::lawInfo(window.law())),
      m_target(*Pursuit::targetInfo(window.target())),
      m_targetParams(window.targetParams()),
      m_gain(window.p_coeff),
      m_turnSpeed(window.turn_speed),
      m_engagement(window.engagementParams())
{
}

QString EngagementCaption::law() const
{
    return QString::fromUtf8(m_law.title);
}

QString EngagementCaption::target() const
{
    const QString title = QString::fromUtf8(m_target.title);
    // A target without parameters shows its title alone, with no parentheses.
    if (m_target.parameterCount == 0)
        return title;
    QStringList values;
    // Each value comes from the same index as the registry's parameter list, so names and values
    // stay paired.
    for (int i = 0; i < m_target.parameterCount; ++i) {
        values.append(QStringLiteral("%1 %2").arg(QLatin1String(m_target.parameters[i].name),
                                                  QString::fromStdString(Pursuit::Run::TargetSpec::number(
                                                          m_targetParams.values[i]))));
    }
    return QStringLiteral("%1 (%2)").arg(title, values.join(QStringLiteral(", ")));
}

QString EngagementCaption::gains() const
{
    QString gain = QStringLiteral("%1 %2").arg(
            QString::fromUtf8(m_law.gainTitle),
            QString::fromStdString(m_law.gainScale.valueText(m_gain)));
    const QString unit = QString::fromUtf8(m_law.gainUnit);
    // The unit is added only when the law has one.
    if (!unit.isEmpty())
        gain += QLatin1Char(' ') + unit;
    return QStringLiteral("%1, turn speed %2").arg(
            gain, QString::fromStdString(Pursuit::TurnSpeedSlider.valueText(m_turnSpeed)));
}

QString EngagementCaption::engagement() const
{
    return EngagementDialog::changesText(m_engagement);
}

QStringList EngagementCaption::fields() const
{
    QStringList fields{law(), target(), gains()};
    const QString changed = engagement();
    // At the defaults the engagement field is left out, not shown empty.
    if (!changed.isEmpty())
        fields.append(changed);
    return fields;
}

QString EngagementCaption::text() const
{
    return fields().join(separator());
}
