#include "pursuit/benchsettings.h"

#include <charconv>

namespace Pursuit {

std::string SliderScale::valueText(double value) const
{
    // As "%.*f" writes it, whatever LC_NUMERIC the process has set (Python's
    // locale.setlocale() sets it for the whole interpreter).
    char text[400];
    const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, written.ec == std::errc{} ? written.ptr : text);
}

} // namespace Pursuit
