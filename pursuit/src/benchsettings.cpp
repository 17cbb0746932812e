#include "pursuit/benchsettings.h"

#include <cstdio>

namespace Pursuit {

std::string SliderScale::valueText(double value) const
{
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::string(text, std::size_t(length > 0 ? length : 0));
}

} // namespace Pursuit
