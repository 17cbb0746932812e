/*
 * Turns one NAME=VALUE argument into an engagement parameter. apply splits the text at the first
 * '=' and looks the name up among the engagement parameters, refusing a name already given. It
 * reads the value with decimalUnits as a whole count of the scale's smallest step, then checks
 * that count against the scale's range. Each accepted value overwrites the default in m_params and
 * sets m_given, so params() gathers the values from several apply calls.
 */
#include "parametertext.h"

#include "quotedtext.h"

#include <cstdint>
#include <optional>

namespace {

// The largest whole part a value may have before its point.
constexpr std::int64_t MaxBeforePoint = 1000000000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// `text` in units of 10^-decimals ("1.5" with 2 decimals is 150, "-0.5" is
// -50); digits beyond `decimals` must be zeros.
std::optional<std::int64_t> decimalUnits(const std::string &text, int decimals)
{
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    std::int64_t whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
        whole = whole * 10 + (text[i] - '0');
        // Checked after every digit, so whole never exceeds ten times the limit and stays far from
        // the int64 range.
        if (whole > MaxBeforePoint)
            return std::nullopt;
    }
    std::int64_t units = whole;
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) {
            // With 1 decimal, "1.50" reads as 15 and the trailing zero passes, while "1.25" is
            // refused at the 5.
            if (fractionDigits < decimals)
                units = units * 10 + (text[i] - '0');
            else if (text[i] != '0')
                return std::nullopt;
            ++fractionDigits;
        }
    }
    // Refuses trailing text such as an exponent or a second point, and refuses "", "-" and "."
    // because they hold no digit; "1." and ".5" pass.
    if (i != text.size() || digits == 0)
        return std::nullopt;
    // Pads a short fraction: "1.5" with 2 decimals is 15 after the loop and 150 here.
    for (; fractionDigits < decimals; ++fractionDigits)
        units *= 10;
    return negative ? -units : units;
}

// "0.0 to 50.0 in steps of 0.1", as the other programs word a scale.
std::string scaleText(const Pursuit::SliderScale &scale)
{
    // scale.text(1) writes a single unit, which is the scale's step.
    return scale.text(scale.minimum) + " to " + scale.text(scale.maximum) + " in steps of "
            + scale.text(1);
}

} // namespace

std::string ParameterText::names()
{
    std::string names;
    for (const Pursuit::EngagementParameterInfo &info : Pursuit::engagementParameters())
        names += (names.empty() ? "" : ", ") + std::string(info.name);
    return names;
}

bool ParameterText::apply(const std::string &text, std::string &problem)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        problem = QuotedText::quoted(text) + " is not NAME=VALUE";
        return false;
    }
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    const Pursuit::EngagementParameterInfo *info = Pursuit::findEngagementParameter(name);
    if (!info) {
        problem = QuotedText::quoted(name) + " is not an engagement parameter (" + names() + ")";
        return false;
    }
    // Checked before the value, so a repeat is refused whatever its value; m_given is set only
    // once a value is accepted, so a refused attempt may be given again.
    if (m_given[info->id]) {
        problem = std::string(info->name) + " is given twice";
        return false;
    }
    const Pursuit::SliderScale &scale = info->scale;
    const std::optional<std::int64_t> units = decimalUnits(value, scale.decimals);
    // A sign only where the scale goes below zero ("-0" is no zero).
    const bool signed_ = !value.empty() && value[0] == '-';
    if (!units || *units < scale.minimum || *units > scale.maximum
        || (signed_ && scale.minimum >= 0)) {
        problem = QuotedText::quoted(value) + " is not a value of " + info->name + " ("
                + scaleText(scale) + ")";
        return false;
    }
    m_params[info->id] = scale.value(int(*units));
    m_given[info->id] = true;
    return true;
}
