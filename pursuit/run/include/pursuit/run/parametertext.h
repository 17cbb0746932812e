#ifndef PURSUIT_RUN_PARAMETERTEXT_H
#define PURSUIT_RUN_PARAMETERTEXT_H

#include "pursuit/run/checked.h"

#include "pursuit/engagementparams.h"

#include <string>
#include <string_view>
#include <vector>

// The engagement's parameters as a command line sets them: NAME=VALUE, as
// often as there are parameters to set, each value on its parameter's scale
// as a slider of the bench takes it ("noise=2", "noise=2.00"; at most its
// decimals, further digits only zeros, a minus sign only where the scale
// goes below zero, no exponent); the parameters not given keep their
// defaults. Messages name no option, so that each program puts its own in
// front.
namespace Pursuit::Run::ParameterText {

// How a refused assignment is worded: as the sweep and the trace word it
// ("noise '60' is not a value it can take (0.00 to 50.00 in steps of 0.01
// scene units)"), or in pursuit-digest's shorter words ("'60' is not a
// value of noise (0.00 to 50.00 in steps of 0.01)").
enum class Wording { Full, Brief };

// The assignments of one command line, read one by one.
class Assignments
{
public:
    explicit Assignments(Wording wording = Wording::Full) : m_wording(wording) {}

    // Reads NAME=VALUE into the parameters: the parameter set, or why it
    // was refused ("'speed' is not an engagement parameter (...)"). A
    // parameter given before is refused.
    Checked<const EngagementParameterInfo *> add(std::string_view assignment);

    const EngagementParams &params() const { return m_params; }

private:
    Wording m_wording;
    EngagementParams m_params = defaultEngagementParams();
    std::string m_given[MaxEngagementParameters];
    bool m_set[MaxEngagementParameters] = {};
};

// The engagement with the values of `assignments`, every other parameter at
// its default, or why one was refused, in the full wording.
Checked<EngagementParams> parse(const std::vector<std::string> &assignments);

// The parameters' names in the registry's order.
std::vector<std::string> nameList();
// "target_speed, jitter_max, ... or lag".
std::string names();
// "target_speed, jitter_max, ..., lag", as a brief message and a list name them.
std::string nameSeries();

// `value` as the parameter's scale writes it: "2.00", "3".
std::string valueText(const EngagementParameterInfo &parameter, double value);
// "0.00 to 50.00 in steps of 0.01".
std::string scaleText(const EngagementParameterInfo &parameter);
// The parameters of `params` not at their defaults, in the registry's
// order, each by its name and value, for titles: "noise 2.00, delay 3";
// empty when every one is at its default.
std::string changedText(const EngagementParams &params);

} // namespace Pursuit::Run::ParameterText

#endif // PURSUIT_RUN_PARAMETERTEXT_H
