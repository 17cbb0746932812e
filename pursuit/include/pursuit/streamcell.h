#ifndef PURSUIT_STREAMCELL_H
#define PURSUIT_STREAMCELL_H

#include <cstdint>
#include <optional>

// The cell word of a stream key (StreamKey::cell): a grid's cell by the
// positions of its two axes (slider positions or heights), 16 bits each, the
// outer axis's above the inner one's. Each half is the position modulo 2^16,
// so a position from 0 to 65535 is its own half and one below zero takes a
// half of its own above the positions any grid reaches in practice (-1 is
// 65535). Two cells of one grid get the same word only if they are the same
// cell, which holds while each axis's positions lie within
// [MinPosition, MaxPosition] and span fewer than 2^16 values (spans()); a
// grid whose axes do not gets no stream at all.
namespace Pursuit::StreamCell {

constexpr int PositionBits = 16;
constexpr int Positions = 1 << PositionBits;
constexpr int MinPosition = -(Positions / 2);
constexpr int MaxPosition = Positions - 1;

// Whether `position` has a half of the word.
constexpr bool fits(int position)
{
    return position >= MinPosition && position <= MaxPosition;
}

// Whether the positions `first` to `last` of one axis all fit and have
// halves that differ.
constexpr bool spans(int first, int last)
{
    return fits(first) && fits(last) && first <= last && last - first < Positions;
}

// The half of the word that `position` takes: the position modulo 2^16.
constexpr std::uint32_t half(int position)
{
    return std::uint32_t(position) & std::uint32_t(Positions - 1);
}

// The word of the cell at (outer, inner); empty unless both fit.
constexpr std::optional<std::uint32_t> of(int outer, int inner)
{
    if (!fits(outer) || !fits(inner))
        return std::nullopt;
    return (half(outer) << PositionBits) | half(inner);
}

} // namespace Pursuit::StreamCell

#endif // PURSUIT_STREAMCELL_H
