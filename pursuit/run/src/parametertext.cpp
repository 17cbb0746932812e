/*
 * Reads NAME=VALUE engagement assignments into an EngagementParams and renders parameters and
 * their values back as text. Assignments::add() checks one assignment at a time, recording which
 * parameters were set and the text each was given, so a repeated name is refused. parse() feeds a
 * list through add() and stops at the first refusal, passing it on. The Wording chosen decides
 * whether refusals are brief or carry an example and the full name list.
 */
#include "pursuit/run/parametertext.h"

#include "pursuit/run/messagetext.h"
#include "pursuit/run/numbertext.h"

namespace Pursuit::Run::ParameterText {

namespace {

using Refusal = Checked<const EngagementParameterInfo *>;

// Why `text` is no value of `parameter`, in `wording`.
std::string offScale(const EngagementParameterInfo &parameter, std::string_view text,
                     Wording wording)
{
    // Brief wording gives "'x' is not a value of NAME (scale)"; full wording leads with the name
    // and adds the unit after the scale.
    if (wording == Wording::Brief) {
        return MessageText::quoted(text) + " is not a value of " + parameter.name + " ("
                + scaleText(parameter) + ")";
    }
    const std::string unit = parameter.unit;
    return std::string(parameter.name) + " " + MessageText::quoted(text)
            + " is not a value it can take (" + scaleText(parameter)
            + (unit.empty() ? std::string() : " " + unit) + ")";
}

} // namespace

Checked<const EngagementParameterInfo *> Assignments::add(std::string_view assignment)
{
    const bool full = m_wording == Wording::Full;
    // The split is at the first '=', so any later '=' stays in the value and is then refused by
    // the slider parse.
    const std::size_t equals = assignment.find('=');
    if (equals == std::string_view::npos) {
        return Refusal::refused(MessageText::quoted(assignment) + " is not NAME=VALUE"
                                + (full ? ", e.g. noise=2" : ""));
    }
    const std::string_view name = assignment.substr(0, equals);
    const EngagementParameterInfo *parameter = findEngagementParameter(name);
    if (!parameter) {
        return Refusal::refused(MessageText::quoted(name) + " is not an engagement parameter ("
                                + (full ? names() : nameSeries()) + ")");
    }
    const std::string_view text = assignment.substr(equals + 1);
    // Duplicates are caught before the new value is parsed, so a repeated name is reported as
    // given twice even when its second value is invalid. Full wording quotes both texts.
    if (m_set[parameter->id]) {
        if (!full)
            return Refusal::refused(std::string(parameter->name) + " is given twice");
        return Refusal::refused(std::string(name) + " given twice ("
                                + MessageText::quoted(m_given[parameter->id]) + " and "
                                + MessageText::quoted(text) + "); give each parameter once");
    }
    const std::optional<int> position = NumberText::sliderPosition(text, parameter->scale);
    if (!position)
        return Refusal::refused(offScale(*parameter, text, m_wording));
    // The three records are written only after every check passes, so a refused assignment leaves
    // the earlier ones as they were.
    m_set[parameter->id] = true;
    m_given[parameter->id] = std::string(text);
    m_params[parameter->id] = parameter->scale.value(*position);
    return parameter;
}

Checked<EngagementParams> parse(const std::vector<std::string> &assignments)
{
    Assignments read;
    for (const std::string &assignment : assignments) {
        const Checked<const EngagementParameterInfo *> added = read.add(assignment);
        if (!added)
            return Checked<EngagementParams>::refused(added);
    }
    return read.params();
}

std::vector<std::string> nameList()
{
    std::vector<std::string> all;
    for (const EngagementParameterInfo &parameter : engagementParameters())
        all.emplace_back(parameter.name);
    return all;
}

std::string nameSeries()
{
    std::string series;
    for (const std::string &each : nameList())
        series += (series.empty() ? "" : ", ") + each;
    return series;
}

std::string names()
{
    return MessageText::alternatives(nameList());
}

std::string valueText(const EngagementParameterInfo &parameter, double value)
{
    return parameter.scale.valueText(value);
}

std::string scaleText(const EngagementParameterInfo &parameter)
{
    return NumberText::scaleText(parameter.scale);
}

// Joins each non-default parameter as its name, a space and its value text, separated by commas;
// when all are defaults the result is an empty string.
std::string changedText(const EngagementParams &params)
{
    std::string changed;
    for (const int id : nonDefaultParameters(params)) {
        const EngagementParameterInfo &parameter = *engagementParameter(id);
        changed += (changed.empty() ? "" : ", ") + std::string(parameter.name) + " "
                + valueText(parameter, params[id]);
    }
    return changed;
}

} // namespace Pursuit::Run::ParameterText
