/*
 * Reads a target motion spec. parse takes the text before the first colon as the target's name and
 * starts from that target's default parameters. It splits the rest at commas and applies each
 * NAME=VALUE in turn, refusing unknown names, repeats, and values that are not plain decimals
 * inside the parameter's range. Each refusal fills `problem` with a one-line message that lists
 * the accepted names or the range, built with alternatives and number.
 */
#include "targetspectext.h"

#include "quotedtext.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace TargetSpecText {

namespace {

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string> &names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Puts a comma between all but the last two names and " or " before the last, so three
        // names give "a, b or c"; an empty list gives "".
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// The shortest text that reads back to `value`, whole numbers without an exponent.
std::string number(double value)
{
    char text[64];
    // Writes whole values below 1e15 as integers, so 90 comes out as "90" and not "9e+01".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    // Tries the fewest significant digits that read back exactly, so 0.1 stops at one digit; 17
    // digits round-trip every double, so if no break happens, text holds the 17-digit form.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

std::string parameterRange(const Pursuit::TargetParameter &parameter)
{
    return std::string(parameter.whole ? "a whole number" : "a number") + " from "
            + number(parameter.minimum) + " to " + number(parameter.maximum);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number: digits with at most one point, a minus sign only in front.
std::optional<double> decimal(const std::string &text)
{
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    // Only digits and a single point pass, so "1e3", "+1" and "1.2.3" are refused before strtod
    // sees them; "1." and ".5" pass.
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
    return std::strtod(text.c_str(), nullptr);
}

std::vector<std::string> split(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each separator ends a part, so "a,,b" gives "a", "" and "b"; "" or "a," gives an empty part,
    // which parse then refuses as not NAME=VALUE.
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

std::string names()
{
    std::vector<std::string> all;
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        all.emplace_back(target.name);
    return alternatives(all);
}

std::optional<Target> parse(const std::string &text, std::string &problem)
{
    const std::size_t colon = text.find(':');
    // With no colon, substr up to npos takes the whole text as the name.
    const std::string name = text.substr(0, colon);
    const Pursuit::TargetInfo *target = Pursuit::findTarget(name);
    if (!target) {
        problem = QuotedText::quoted(name) + " is not a target motion (" + names() + ")";
        return std::nullopt;
    }
    Target found{target, Pursuit::defaultParams(*target)};
    if (colon == std::string::npos)
        return found;

    std::vector<std::string> parameterNames;
    for (int i = 0; i < target->parameterCount; ++i)
        parameterNames.emplace_back(target->parameters[i].name);
    const std::string known = parameterNames.empty() ? name + " takes none"
                                                     : name + " takes " + alternatives(parameterNames);
    // Indexed like target->parameters, with one flag per parameter of this target.
    bool set[Pursuit::MaxTargetParameters] = {};
    for (const std::string &assignment : split(text.substr(colon + 1), ',')) {
        const std::size_t equals = assignment.find('=');
        if (equals == std::string::npos) {
            problem = QuotedText::quoted(assignment) + " is not NAME=VALUE (" + known + ")";
            return std::nullopt;
        }
        const std::string key = assignment.substr(0, equals);
        int index = -1;
        for (std::size_t i = 0; i < parameterNames.size(); ++i) {
            if (parameterNames[i] == key)
                index = int(i);
        }
        if (index < 0) {
            problem = QuotedText::quoted(key) + " is not a parameter of " + name + " (" + known + ")";
            return std::nullopt;
        }
        if (set[index]) {
            problem = QuotedText::quoted(key) + " given twice";
            return std::nullopt;
        }
        // Set before the value is checked, but any refusal ends the parse, so the flag never
        // outlives a failure.
        set[index] = true;
        const Pursuit::TargetParameter &parameter = target->parameters[index];
        const std::string valueText = assignment.substr(equals + 1);
        const std::optional<double> value = decimal(valueText);
        // A sign only where the parameter can be below zero ("-0" is no zero).
        const bool hasSign = !valueText.empty() && valueText[0] == '-';
        // "-0" is refused for a parameter whose minimum is at least zero, though it reads as zero;
        // a whole-number parameter refuses "2.5" but takes "2.0".
        if (!value || (hasSign && parameter.minimum >= 0) || *value < parameter.minimum
            || *value > parameter.maximum || (parameter.whole && *value != std::floor(*value))) {
            problem = name + "'s " + key + " " + QuotedText::quoted(valueText) + " is not "
                    + parameterRange(parameter);
            return std::nullopt;
        }
        // values follows the order of target->parameters, which is where index came from.
        found.params.values[index] = *value;
    }
    return found;
}

} // namespace TargetSpecText
