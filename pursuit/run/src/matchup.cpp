#include "pursuit/run/matchup.h"

#include "pursuit/run/messagetext.h"
#include "splittext.h"

#include "pursuit/plugins.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace Pursuit::Run {

namespace {

using MessageText::alternatives;
using MessageText::quoted;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number: digits with at most one point, a minus sign only in front.
std::optional<double> decimal(std::string_view text)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    // from_chars reads no sign but a minus, and no locale's decimal comma.
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "amplitude=3,period=90" or "amplitude 3, period 90": every parameter of
// `target` with its value.
std::string parameterList(const TargetInfo &target, const TargetParams &params,
                          const char *between, const char *separator)
{
    std::string text;
    for (int i = 0; i < target.parameterCount; ++i) {
        text += (i > 0 ? separator : "") + std::string(target.parameters[i].name) + between
                + TargetSpec::number(params.values[i]);
    }
    return text;
}

} // namespace

const LawInfo &Matchup::standardLaw()
{
    return *lawInfo(LeadLawId);
}

const TargetInfo &Matchup::standardTarget()
{
    return *targetInfo(DriftTargetId);
}

std::string Matchup::pairProblem(const LawInfo &law, const TargetInfo &target)
{
    if (pairRuns(law.id, target.id))
        return {};
    return "the law " + quoted(law.name) + " and the target " + quoted(target.name)
            + " come from two plugins; a plugin's law runs against the built-in targets and "
              "its own plugin's";
}

bool Matchup::isStandard() const
{
    return law->id == LeadLawId && target->id == DriftTargetId && targetAtDefaults();
}

bool Matchup::targetAtDefaults() const
{
    const TargetParams defaults = defaultParams(*target);
    for (int i = 0; i < target->parameterCount; ++i) {
        if (params.values[i] != defaults.values[i])
            return false;
    }
    return true;
}

std::string Matchup::targetSpec() const
{
    const std::string name = target->name;
    if (target->parameterCount == 0)
        return name;
    return name + ":" + parameterList(*target, params, "=", ",");
}

std::string Matchup::targetName() const
{
    return targetAtDefaults() ? std::string(target->name) : targetSpec();
}

std::string Matchup::targetTitle() const
{
    const std::string title = target->title;
    if (targetAtDefaults())
        return title;
    return title + " (" + parameterList(*target, params, " ", ", ") + ")";
}

std::string Matchup::title() const
{
    return std::string(law->title) + " against " + targetTitle();
}

bool operator==(const Matchup &a, const Matchup &b)
{
    if (a.law->id != b.law->id || a.target->id != b.target->id)
        return false;
    for (int i = 0; i < a.target->parameterCount; ++i) {
        if (a.params.values[i] != b.params.values[i])
            return false;
    }
    return true;
}

namespace LawText {

std::string names()
{
    std::vector<std::string> all;
    for (const LawInfo &law : laws())
        all.emplace_back(law.name);
    return alternatives(all);
}

Checked<const LawInfo *> parse(std::string_view text)
{
    const LawInfo *law = findLaw(std::string(text));
    if (!law) {
        return Checked<const LawInfo *>::refused(
                quoted(text) + " is not a law (" + names()
                + "); a plugin's law loads with --plugin FILE or from a folder in "
                + PluginPathVariable);
    }
    return law;
}

} // namespace LawText

namespace TargetSpec {

std::string number(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // The fewest significant digits that read back to the value, as "%g"
    // writes them in the C locale, whatever locale the program runs in.
    char text[64];
    std::to_chars_result end{};
    for (int digits = 1; digits <= 17; ++digits) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double back = 0;
        std::from_chars(text, end.ptr, back);
        if (back == value)
            break;
    }
    return std::string(text, end.ptr);
}

std::string parameterRange(const TargetParameter &parameter)
{
    return std::string(parameter.whole ? "a whole number" : "a number") + " from "
            + number(parameter.minimum) + " to " + number(parameter.maximum);
}

std::string names()
{
    std::vector<std::string> all;
    for (const TargetInfo &target : targets())
        all.emplace_back(target.name);
    return alternatives(all);
}

Checked<Target> parse(std::string_view text)
{
    const auto refused = [](std::string problem) {
        return Checked<Target>::refused(std::move(problem));
    };
    const std::size_t colon = text.find(':');
    const std::string name(text.substr(0, colon));
    const TargetInfo *target = findTarget(name);
    if (!target)
        return refused(quoted(name) + " is not a target motion (" + names() + ")");
    Target found{target, defaultParams(*target)};
    if (colon == std::string_view::npos)
        return found;

    std::vector<std::string> parameterNames;
    for (int i = 0; i < target->parameterCount; ++i)
        parameterNames.emplace_back(target->parameters[i].name);
    const std::string known = parameterNames.empty()
            ? name + " takes none"
            : name + " takes " + alternatives(parameterNames);
    bool set[MaxTargetParameters] = {};
    for (const std::string_view assignment : splitText(text.substr(colon + 1), ',')) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string_view::npos)
            return refused(quoted(assignment) + " is not NAME=VALUE (" + known + ")");
        const std::string_view key = assignment.substr(0, equals);
        int index = -1;
        for (std::size_t i = 0; i < parameterNames.size() && index < 0; ++i) {
            if (parameterNames[i] == key)
                index = int(i);
        }
        if (index < 0)
            return refused(quoted(key) + " is not a parameter of " + name + " (" + known + ")");
        if (set[index])
            return refused(quoted(key) + " given twice");
        set[index] = true;
        const TargetParameter &parameter = target->parameters[index];
        const std::string_view valueText = assignment.substr(equals + 1);
        const std::optional<double> value = decimal(valueText);
        // A sign only where the parameter can be below zero ("-0" is no zero).
        const bool hasSign = !valueText.empty() && valueText[0] == '-';
        if (!value || (hasSign && parameter.minimum >= 0) || *value < parameter.minimum
            || *value > parameter.maximum || (parameter.whole && *value != std::floor(*value))) {
            return refused(name + "'s " + std::string(key) + " " + quoted(valueText) + " is not "
                           + parameterRange(parameter));
        }
        found.params.values[index] = *value;
    }
    return found;
}

} // namespace TargetSpec

} // namespace Pursuit::Run
