#include "pursuit/run/outputnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace Pursuit::Run {

namespace {

// Infinities and NaN as every number's text writes them.
std::string notFinite(double value)
{
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

} // namespace

std::string shortestNumber(double value)
{
    if (!std::isfinite(value))
        return notFinite(value);
    if (value == 0)
        return "0";
    // The shortest digits in exponent form: "-1.2345e-04".
    char text[64];
    const std::to_chars_result printed =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view exponentForm(text, std::size_t(printed.ptr - text));
    const bool negative = value < 0;
    const std::size_t e = exponentForm.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (exponentForm[i] != '.')
            digits += exponentForm[i];
    }
    int power = 0;
    const char *exponentText = exponentForm.data() + e + 1;
    if (*exponentText == '+')
        ++exponentText;
    std::from_chars(exponentText, exponentForm.data() + exponentForm.size(), power);
    // Where the point goes among the digits: 0.digits × 10^point.
    const int point = power + 1;
    const int count = int(digits.size());
    std::string decimal = negative ? "-" : "";
    if (point <= 0)
        decimal += "0." + std::string(std::size_t(-point), '0') + digits;
    else if (point >= count)
        decimal += digits + std::string(std::size_t(point - count), '0');
    else
        decimal += digits.substr(0, std::size_t(point)) + '.' + digits.substr(std::size_t(point));
    if (decimal.size() <= exponentForm.size())
        return decimal;
    return std::string(exponentForm);
}

std::string fixedNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return notFinite(value);
    if (value == 0)
        value = 0; // no sign
    decimals = std::max(decimals, 0);
    // The exact value needs as many decimals as it has binary fraction
    // digits: at most 53 less the binary exponent; one more than asked for
    // decides the rounding.
    int exponent = 0;
    std::frexp(value, &exponent);
    const int exact = std::max(decimals + 1, 53 - exponent);
    std::string text(std::size_t(exact) + 400, '\0');
    const std::to_chars_result printed = std::to_chars(
            text.data(), text.data() + text.size(), std::fabs(value), std::chars_format::fixed, exact);
    text.resize(std::size_t(printed.ptr - text.data()));
    const std::size_t point = text.find('.');
    const bool up = text[point + 1 + std::size_t(decimals)] >= '5';
    text.resize(point + 1 + std::size_t(decimals));
    if (up) {
        // Carry from the last kept digit leftwards, past the point.
        std::size_t i = text.size();
        for (;;) {
            if (i == 0) {
                text.insert(text.begin(), '1');
                break;
            }
            --i;
            if (text[i] == '.')
                continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
        }
    }
    if (decimals == 0)
        text.pop_back(); // the point
    return value < 0 ? '-' + text : text;
}

} // namespace Pursuit::Run
