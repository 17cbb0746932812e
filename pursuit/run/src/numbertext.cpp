/*
 * Parses typed numbers (unsigned whole numbers and decimal slider values) into integers and builds
 * refusal messages that quote the offending text. Slider values are read exactly, as integer units
 * of 10^-decimals, without floating point, and are then checked against the scale's integer
 * minimum and maximum. sliderRange() reads FROM:TO:STEP ranges on top of that, checking ends,
 * order and step before GridAxis::create() has the last word.
 */
#include "pursuit/run/numbertext.h"

#include "pursuit/run/messagetext.h"
#include "splittext.h"

#include <algorithm>
#include <vector>

namespace Pursuit::Run::NumberText {

namespace {

const std::string RangeSyntax = "expected FROM:TO:STEP, FROM:TO or a single VALUE";
// Far beyond every slider, and far from overflowing in units of 10^-decimals.
constexpr std::uint64_t MaxBeforePoint = 1000000000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The decimal `text` in units of 10^-decimals: "0.75" with 2 decimals is 75,
// "-0.5" is -50. Digits beyond `decimals` must be zeros; exponents and a plus
// sign are refused, and so is a value beyond MaxBeforePoint before the point.
std::optional<std::int64_t> decimalUnits(std::string_view text, int decimals)
{
    // Only a leading minus is taken. The digits counter covers both sides of the point, so "-",
    // "." and "" are refused while ".5" and "5." are accepted.
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool negative = i == 1;
    std::uint64_t whole = 0;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits) {
        whole = whole * 10 + std::uint64_t(text[i] - '0');
        if (whole > MaxBeforePoint)
            return std::nullopt;
    }
    std::int64_t units = std::int64_t(whole);
    int fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits) {
            // With 2 decimals, "1.5" builds 15 here and is padded below to 150, "0.250" accepts
            // its trailing zero, and "0.125" is refused at the 5.
            if (fractionDigits < decimals)
                units = units * 10 + (text[i] - '0');
            else if (text[i] != '0')
                return std::nullopt;
            ++fractionDigits;
        }
    }
    if (i != text.size() || digits == 0)
        return std::nullopt;
    for (; fractionDigits < decimals; ++fractionDigits)
        units *= 10;
    return negative ? -units : units;
}

} // namespace

std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        const auto digit = std::uint64_t(c - '0');
        // Overflow is refused before multiplying, so a value past UINT64_MAX never wraps; signs,
        // spaces and empty text are refused too.
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// One message covers both non-numbers and numbers out of range, e.g. 'x' is not a whole number
// from 1 to 10.
Checked<std::uint64_t> wholeNumberIn(std::string_view text, std::uint64_t minimum,
                                     std::uint64_t maximum)
{
    const std::optional<std::uint64_t> value = wholeNumber(text);
    if (!value || *value < minimum || *value > maximum) {
        return Checked<std::uint64_t>::refused(MessageText::quoted(text)
                                               + " is not a whole number from "
                                               + std::to_string(minimum) + " to "
                                               + std::to_string(maximum));
    }
    return *value;
}

std::optional<int> sliderPosition(std::string_view text, const SliderScale &scale)
{
    const std::optional<std::int64_t> units = decimalUnits(text, scale.decimals);
    // A sign only where the slider goes below zero ("-0" is no zero).
    const bool signed_ = !text.empty() && text[0] == '-';
    if (!units || *units < scale.minimum || *units > scale.maximum
        || (signed_ && scale.minimum >= 0))
        return std::nullopt;
    return int(*units);
}

std::string scaleText(const SliderScale &scale)
{
    return scale.text(scale.minimum) + " to " + scale.text(scale.maximum) + " in steps of "
            + scale.text(1);
}

std::string notOnSlider(std::string_view text, const GridQuantity &quantity)
{
    return MessageText::quoted(text) + " is not a " + quantity.description + " ("
            + scaleText(quantity.scale) + ")";
}

Checked<GridAxis> sliderRange(std::string_view text, const GridQuantity &quantity)
{
    using Result = Checked<GridAxis>;
    const SliderScale &scale = quantity.scale;
    if (text.empty())
        return Result::refused("empty range; " + RangeSyntax);
    const std::vector<std::string_view> parts = splitText(text, ':');
    // More than two colons is a syntax error, refused before either end is read.
    if (parts.size() > 3)
        return Result::refused(MessageText::quoted(text) + " is not a range; " + RangeSyntax);

    std::optional<int> ends[2];
    for (std::size_t i = 0; i < 2; ++i) {
        // A single VALUE serves as both FROM and TO, giving an axis from and to the same position
        // with step 1.
        const std::string_view end = parts[parts.size() == 1 ? 0 : i];
        ends[i] = sliderPosition(end, scale);
        if (!ends[i])
            return Result::refused(notOnSlider(end, quantity));
    }
    // The reversed message uses shown(), so the two ends appear unquoted around the colon.
    if (*ends[0] > *ends[1]) {
        return Result::refused("range " + MessageText::shown(parts[0]) + ":"
                               + MessageText::shown(parts[1])
                               + " is reversed (FROM is greater than TO)");
    }
    int step = 1;
    if (parts.size() == 3) {
        const std::optional<std::int64_t> units = decimalUnits(parts[2], scale.decimals);
        // Up to the slider's maximum, or its width where that is more.
        const std::int64_t largest =
                std::max(std::int64_t(scale.maximum), std::int64_t(scale.maximum) - scale.minimum);
        // The step is in slider units, so 0.5 with 1 decimal is a step of 5. A slider from -50 to
        // 100 units lets the step reach 150, its width, while one from 0 to 100 lets it reach 100.
        if (!units || *units <= 0 || *units > largest) {
            return Result::refused("step " + MessageText::quoted(parts[2])
                                   + " is not a positive multiple of " + scale.text(1));
        }
        step = int(*units);
    }
    // The checks above are create()'s, each with its own message, but for
    // the stream's cell word, which only a slider wider than it can miss.
    const std::optional<GridAxis> axis = GridAxis::create(quantity, *ends[0], *ends[1], step);
    if (!axis) {
        return Result::refused("range " + MessageText::quoted(text)
                               + " spans more positions than a stream's cell holds");
    }
    return *axis;
}

} // namespace Pursuit::Run::NumberText
