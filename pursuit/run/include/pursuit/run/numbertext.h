#ifndef PURSUIT_RUN_NUMBERTEXT_H
#define PURSUIT_RUN_NUMBERTEXT_H

#include "pursuit/run/checked.h"

#include "pursuit/benchsettings.h"
#include "pursuit/gridaxis.h"
#include "pursuit/gridquantity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers as the programs' command lines write them: whole numbers, the
// values the bench's sliders can take and ranges of them, read by value
// (leading zeros are fine; a minus sign only on a slider that goes below
// zero; plus signs, spaces, line breaks and exponents are not). Messages
// name no option, so that each program puts its own in front.
namespace Pursuit::Run::NumberText {

// A whole number in decimal digits, leading zeros allowed; empty for any
// other text (signs, spaces and a trailing newline included) and beyond 64 bits.
std::optional<std::uint64_t> wholeNumber(std::string_view text);
// A whole number from `minimum` to `maximum`, or "'x' is not a whole number
// from 1 to 1000".
Checked<std::uint64_t> wholeNumberIn(std::string_view text, std::uint64_t minimum,
                                     std::uint64_t maximum);

// The slider position whose value `text` writes in decimal ("0.75" is
// position 75 of the coefficient's slider); empty off the slider's grid
// or beyond its ends.
std::optional<int> sliderPosition(std::string_view text, const SliderScale &scale);
// "0.00 to 2.00 in steps of 0.01".
std::string scaleText(const SliderScale &scale);
// "'2.5' is not a tracking coefficient the slider can take (0.00 to 2.00
// in steps of 0.01)".
std::string notOnSlider(std::string_view text, const GridQuantity &quantity);

// FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE of
// `quantity`, all on its slider's grid and in its range.
Checked<GridAxis> sliderRange(std::string_view text, const GridQuantity &quantity);

} // namespace Pursuit::Run::NumberText

#endif // PURSUIT_RUN_NUMBERTEXT_H
