#ifndef PURSUIT_STREAMCELL_H
#define PURSUIT_STREAMCELL_H

#include <cstdint>
#include <optional>

// The cell word of a stream key (StreamKey::cell): a grid's cell by the
// positions of its two axes (slider positions or heights), 16 bits each, the
// outer axis's above the inner one's. Two cells of one grid get the same word
// only if they are the same cell, which holds while both positions fit; a
// grid whose positions do not fit gets no stream at all.
namespace Pursuit::StreamCell {

constexpr int PositionBits = 16;
constexpr int MaxPosition = (1 << PositionBits) - 1;

// Whether `position` fits its half of the word.
constexpr bool fits(int position)
{
    return position >= 0 && position <= MaxPosition;
}

// The word of the cell at (outer, inner); empty unless both fit.
constexpr std::optional<std::uint32_t> of(int outer, int inner)
{
    if (!fits(outer) || !fits(inner))
        return std::nullopt;
    return (std::uint32_t(outer) << PositionBits) | std::uint32_t(inner);
}

} // namespace Pursuit::StreamCell

#endif // PURSUIT_STREAMCELL_H
