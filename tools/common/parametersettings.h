#ifndef PARAMETERSETTINGS_H
#define PARAMETERSETTINGS_H

#include "pursuit/engagementparams.h"
#include "pursuit/run/checked.h"

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QCommandLineOption;
QT_END_NAMESPACE

// The engagement's parameters on a headless program's command line:
// "--param NAME=VALUE", as often as there are parameters to set, read by the
// run layer's grammar (Pursuit::Run::ParameterText) from the bytes the user
// gave. Messages name no option, so that each program puts its own in front.
namespace Tool::ParameterSettings {

using Pursuit::Run::Checked;

// The option as the parsers accept it and the help describes it.
QCommandLineOption option();

// The engagement with the values of `assignments` (each NAME=VALUE, as the
// option gives them), every other parameter at its default; or why one was
// refused: "'noise' is not NAME=VALUE, e.g. noise=2", "'speed' is not an engagement parameter (...)", "noise '60' is
// not a value it can take (0.00 to 50.00 in steps of 0.01 scene units)",
// "noise given twice ('1' and '2'); give each parameter once".
Checked<Pursuit::EngagementParams> parse(const QStringList &assignments);

// `value` as the parameter's scale writes it: "2.00", "3".
QString valueText(const Pursuit::EngagementParameterInfo &parameter, double value);
// "0.00 to 50.00 in steps of 0.01".
QString scaleText(const Pursuit::EngagementParameterInfo &parameter);

} // namespace Tool::ParameterSettings

#endif // PARAMETERSETTINGS_H
