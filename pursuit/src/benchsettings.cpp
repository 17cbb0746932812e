#include "pursuit/benchsettings.h"

namespace Pursuit {

QString SliderScale::text(int position) const
{
    return valueText(value(position));
}

QString SliderScale::valueText(double value) const
{
    return QString::number(value, 'f', decimals);
}

} // namespace Pursuit
