#include "parametersettings.h"

#include "messagetext.h"
#include "optiontext.h"

#include <QCommandLineOption>

namespace Tool::ParameterSettings {

namespace {

using Pursuit::EngagementParameterInfo;

// "noise '60' is not a value it can take (0.00 to 50.00 in steps of 0.01 scene units)".
QString offScale(const EngagementParameterInfo &parameter, const QString &text)
{
    const QString unit = QString::fromUtf8(parameter.unit);
    return QStringLiteral("%1 %2 is not a value it can take (%3%4)")
            .arg(QLatin1String(parameter.name), MessageText::quoted(text), scaleText(parameter),
                 unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

} // namespace

QCommandLineOption option()
{
    return QCommandLineOption(
            QStringLiteral("param"),
            QStringLiteral("Run the engagement with an engagement parameter at this value "
                           "instead of its default, e.g. noise=2; as often as there are "
                           "parameters to set (the parameters, their values and defaults are "
                           "in the table below)."),
            QStringLiteral("name=value"));
}

QString names()
{
    QStringList all;
    for (const EngagementParameterInfo &parameter : Pursuit::engagementParameters())
        all.append(QLatin1String(parameter.name));
    if (all.size() < 2)
        return all.join(QString());
    return QStringList(all.mid(0, all.size() - 1)).join(QStringLiteral(", "))
            + QStringLiteral(" or ") + all.constLast();
}

Checked<Pursuit::EngagementParams> parse(const QStringList &assignments)
{
    using Result = Checked<Pursuit::EngagementParams>;
    Pursuit::EngagementParams params = Pursuit::defaultEngagementParams();
    QString given[Pursuit::MaxEngagementParameters];
    bool set[Pursuit::MaxEngagementParameters] = {};
    for (const QString &assignment : assignments) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 0) {
            return Result::refused(QStringLiteral("%1 is not NAME=VALUE, e.g. noise=2")
                                           .arg(MessageText::quoted(assignment)));
        }
        const QString name = assignment.left(equals);
        const EngagementParameterInfo *parameter =
                Pursuit::findEngagementParameter(name.toStdString());
        if (!parameter) {
            return Result::refused(QStringLiteral("%1 is not an engagement parameter (%2)")
                                           .arg(MessageText::quoted(name), names()));
        }
        const QString text = assignment.mid(equals + 1);
        if (set[parameter->id]) {
            return Result::refused(QStringLiteral("%1 given twice (%2 and %3); give each "
                                                  "parameter once")
                                           .arg(name, MessageText::quoted(given[parameter->id]),
                                                MessageText::quoted(text)));
        }
        const std::optional<int> position = OptionText::sliderPosition(text, parameter->scale);
        if (!position)
            return Result::refused(offScale(*parameter, text));
        set[parameter->id] = true;
        given[parameter->id] = text;
        params[parameter->id] = parameter->scale.value(*position);
    }
    return params;
}

QString valueText(const Pursuit::EngagementParameterInfo &parameter, double value)
{
    return QString::fromStdString(parameter.scale.valueText(value));
}

QString scaleText(const Pursuit::EngagementParameterInfo &parameter)
{
    return OptionText::scaleText(parameter.scale);
}

QString changedText(const Pursuit::EngagementParams &params)
{
    QStringList changed;
    for (const int id : Pursuit::nonDefaultParameters(params)) {
        const EngagementParameterInfo &parameter = *Pursuit::engagementParameter(id);
        changed.append(QStringLiteral("%1 %2").arg(QLatin1String(parameter.name),
                                                   valueText(parameter, params[id])));
    }
    return changed.join(QStringLiteral(", "));
}

} // namespace Tool::ParameterSettings
