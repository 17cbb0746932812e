/*
 * Parses and writes law and target specs of the form "name:param=value,...". LawSpec::parse and
 * TargetSpec::parse start from a law's or target's defaults and set the listed parameters through
 * readAssignments. readAssignments checks each value's syntax, range and wholeness, and for a law
 * its slider steps. Matchup's names and titles show parameters only when they differ from the
 * defaults. TargetSpec::number writes values in a form that decimal() reads back.
 */
#include "pursuit/run/matchup.h"

#include "pursuit/run/messagetext.h"
#include "splittext.h"

#include "pursuit/gridquantity.h"
#include "pursuit/plugins.h"

#include <algorithm>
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
    // Accepts "-3" or "2.5". Rejects "+1", "1e3", "1.2.3" and a lone "-", because the loop takes
    // only digits, one point and a leading minus.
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
    // from_chars reads no sign but a minus, and no locale's decimal comma;
    // a number beyond a double's range either way is one it cannot read.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial read, such as one out of a double's range, refuses the whole text.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "amplitude=3,period=90" or "amplitude 3, period 90": every one of `count`
// parameters with its value.
std::string parameterList(const TargetParameter *parameters, int count, const double *values,
                          const char *between, const char *separator)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        // The separator goes before every parameter but the first.
        text += (i > 0 ? separator : "") + std::string(parameters[i].name) + between
                + TargetSpec::number(values[i]);
    }
    return text;
}

std::string parameterList(const TargetInfo &target, const TargetParams &params,
                          const char *between, const char *separator)
{
    return parameterList(target.parameters, target.parameterCount, params.values, between,
                         separator);
}

// Exact comparison of `count` values, taken from the caller's side.
bool sameValues(const double *a, const double *b, int count)
{
    for (int i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// "amplitude=3,period=90" after the colon of `name`'s spec: the values of
// `count` parameters set into `values`, the others left as they are; or
// what is wrong with it. A law's parameters (`law` not null) also take only
// positions of their sliders, the values --param sweeps them over.
std::string readAssignments(std::string_view text, const std::string &name,
                            const TargetParameter *parameters, int count, double *values,
                            const LawInfo *law = nullptr)
{
    // Each assignment is checked and set in turn. The first problem is returned; an empty string
    // means every assignment was accepted.
    std::vector<std::string> parameterNames;
    for (int i = 0; i < count; ++i)
        parameterNames.emplace_back(parameters[i].name);
    const std::string known = parameterNames.empty()
            ? name + " takes none"
            : name + " takes " + alternatives(parameterNames);
    // Marks the parameters already given, sized for the larger maximum so both laws and targets
    // fit; a second assignment of one name is refused.
    bool set[MaxTargetParameters > MaxLawParameters ? MaxTargetParameters : MaxLawParameters] = {};
    for (const std::string_view assignment : splitText(text, ',')) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string_view::npos)
            return quoted(assignment) + " is not NAME=VALUE (" + known + ")";
        const std::string_view key = assignment.substr(0, equals);
        int index = -1;
        // The first parameter of that name wins.
        for (std::size_t i = 0; i < parameterNames.size() && index < 0; ++i) {
            if (parameterNames[i] == key)
                index = int(i);
        }
        if (index < 0)
            return quoted(key) + " is not a parameter of " + name + " (" + known + ")";
        if (set[index])
            return quoted(key) + " given twice";
        set[index] = true;
        const TargetParameter &parameter = parameters[index];
        const std::string_view valueText = assignment.substr(equals + 1);
        const std::optional<double> value = decimal(valueText);
        // A sign only where the parameter can be below zero ("-0" is no zero).
        const bool hasSign = !valueText.empty() && valueText[0] == '-';
        // A whole parameter also refuses a fraction: "2.5" fails because floor gives 2.
        if (!value || (hasSign && parameter.minimum >= 0) || *value < parameter.minimum
            || *value > parameter.maximum || (parameter.whole && *value != std::floor(*value))) {
            return name + "'s " + std::string(key) + " " + quoted(valueText) + " is not "
                    + TargetSpec::parameterRange(parameter);
        }
        if (law) {
            const SliderScale &scale = GridQuantities::lawParameter(*law, index).scale;
            // Rounds the value to the nearest slider position and refuses it unless that
            // position's value is exactly the value given.
            if (scale.value(int(std::lround(*value * scale.divisor))) != *value) {
                return name + "'s " + std::string(key) + " " + quoted(valueText) + " is not "
                        + TargetSpec::parameterRange(parameter) + " in steps of "
                        + scale.valueText(1 / scale.divisor);
            }
        }
        // Values set by earlier assignments stay even if a later one fails; the parse functions
        // then refuse and drop the result.
        values[index] = *value;
    }
    return {};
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

// Empty when pairRuns allows the pair; otherwise a message for the user.
std::string Matchup::pairProblem(const LawInfo &law, const TargetInfo &target)
{
    if (pairRuns(law.id, target.id))
        return {};
    return "the law " + quoted(law.name) + " and the target " + quoted(target.name)
            + " come from two plugins; a plugin's law runs against the built-in targets and "
              "its own plugin's";
}

// Standard only with the lead law, the drift target and every parameter of both at its defaults.
bool Matchup::isStandard() const
{
    return law->id == LeadLawId && target->id == DriftTargetId && targetAtDefaults()
            && lawAtDefaults();
}

bool Matchup::lawAtDefaults() const
{
    return sameValues(lawParams.values, defaultParams(*law).values, law->parameterCount);
}

// Without parameters, just the name; otherwise every parameter is listed, defaults included, so
// the spec parses back to the same values.
std::string Matchup::lawSpec() const
{
    const std::string name = law->name;
    if (law->parameterCount == 0)
        return name;
    return name + ":"
            + parameterList(law->parameters, law->parameterCount, lawParams.values, "=", ",");
}

std::string Matchup::lawName() const
{
    return lawAtDefaults() ? std::string(law->name) : lawSpec();
}

std::string Matchup::lawTitle() const
{
    const std::string title = law->title;
    if (lawAtDefaults())
        return title;
    return title + " ("
            + parameterList(law->parameters, law->parameterCount, lawParams.values, " ", ", ")
            + ")";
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
    return lawTitle() + " against " + targetTitle();
}

// Once both ids match, the parameter counts on each side match, so `a`'s counts serve both.
bool operator==(const Matchup &a, const Matchup &b)
{
    return a.law->id == b.law->id && a.target->id == b.target->id
            && sameValues(a.params.values, b.params.values, a.target->parameterCount)
            && sameValues(a.lawParams.values, b.lawParams.values, a.law->parameterCount);
}

namespace LawText {

std::string names()
{
    std::vector<std::string> all;
    for (const LawInfo &law : laws())
        all.emplace_back(law.name);
    return alternatives(all);
}

// A name that finds no law is refused with the known names and where plugin laws come from.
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

namespace LawSpec {

Checked<Law> parse(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // With no colon, substr(0, npos) is the whole text.
    const Checked<const LawInfo *> law = LawText::parse(text.substr(0, colon));
    if (!law)
        return Checked<Law>::refused(law);
    // Starts from the defaults, so parameters the spec leaves out keep them.
    Law found{*law, defaultParams(**law)};
    if (colon == std::string_view::npos)
        return found;
    const std::string problem = readAssignments(text.substr(colon + 1), (*law)->name,
                                                (*law)->parameters, (*law)->parameterCount,
                                                found.params.values, *law);
    if (!problem.empty())
        return Checked<Law>::refused(problem);
    return found;
}

} // namespace LawSpec

namespace TargetSpec {

// Whole numbers below 1e15 go through long long, so 3 is written as "3".
std::string number(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // The fewest significant digits that read back to the value, as "%g"
    // writes them in the C locale, whatever locale the program runs in.
    char text[64];
    std::to_chars_result end{};
    int digits = 1;
    // Tries 1 to 17 significant digits and keeps the first text that reads back. 17 digits always
    // round-trip a double, so min(digits, 17) is still right if the loop ran out.
    for (; digits <= 17; ++digits) {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double back = 0;
        std::from_chars(text, end.ptr, back);
        if (back == value)
            break;
    }
    const std::string_view general(text, std::size_t(end.ptr - text));
    const std::size_t exponentAt = general.find('e');
    if (exponentAt == std::string_view::npos)
        return std::string(general);
    // The same digits without the exponent, which parse() does not read:
    // 1e-05 as 0.00001, so a spec written out always reads back.
    int exponent = 0;
    const char *exponentText = general.data() + exponentAt + 1;
    if (*exponentText == '+')
        ++exponentText;
    std::from_chars(exponentText, general.data() + general.size(), exponent);
    const int decimals = std::max(0, std::min(digits, 17) - 1 - exponent);
    // A double's widest fixed form: 309 digits before the point, or 1074 after.
    char fixed[1100];
    const std::to_chars_result fixedEnd = std::to_chars(fixed, fixed + sizeof fixed, value,
                                                        std::chars_format::fixed, decimals);
    return std::string(fixed, fixedEnd.ptr);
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

// Unlike a law, a target gets no slider-step check, because readAssignments is called without a
// law.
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

    const std::string problem = readAssignments(text.substr(colon + 1), name, target->parameters,
                                                target->parameterCount, found.params.values);
    if (!problem.empty())
        return refused(problem);
    return found;
}

} // namespace TargetSpec

} // namespace Pursuit::Run
