/*
 * Declares the --param option and passes its name=value assignments, as the bytes the user gave,
 * to Pursuit::Run::ParameterText, which parses them and phrases values and scales; the results are
 * returned as Qt types.
 */
#include "parametersettings.h"

#include "argumenttext.h"

#include "pursuit/run/parametertext.h"

#include <QCommandLineOption>

namespace Tool::ParameterSettings {

namespace Text = Pursuit::Run::ParameterText;

QCommandLineOption option()
{
    // The option takes a value, shown in the help as name=value; each occurrence on the command
    // line adds one assignment.
    return QCommandLineOption(
            QStringLiteral("param"),
            QStringLiteral("Run the engagement with an engagement parameter at this value "
                           "instead of its default, e.g. noise=2; as often as there are "
                           "parameters to set (the parameters, their values and defaults are "
                           "in the table below)."),
            QStringLiteral("name=value"));
}

Checked<Pursuit::EngagementParams> parse(const QStringList &assignments)
{
    // The assignments keep their command-line order when handed to the run layer.
    std::vector<std::string> given;
    for (const QString &assignment : assignments)
        given.push_back(ArgumentText::bytes(assignment));
    return Text::parse(given);
}

QString valueText(const Pursuit::EngagementParameterInfo &parameter, double value)
{
    return QString::fromStdString(Text::valueText(parameter, value));
}

QString scaleText(const Pursuit::EngagementParameterInfo &parameter)
{
    return QString::fromStdString(Text::scaleText(parameter));
}

} // namespace Tool::ParameterSettings
