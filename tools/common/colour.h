#ifndef COLOUR_H
#define COLOUR_H

namespace Tool {

// A colour of a picture: red, green and blue from 0 to 255, and its opacity
// from 0 (clear) to 1 (opaque).
struct Colour
{
    int red = 0;
    int green = 0;
    int blue = 0;
    double alpha = 1.0;

    Colour withAlpha(double opacity) const { return {red, green, blue, opacity}; }
    // Its lightness as the eye weighs the channels, 0 (black) to 1 (white).
    double luma() const { return (0.299 * red + 0.587 * green + 0.114 * blue) / 255.0; }

    friend bool operator==(const Colour &a, const Colour &b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }
    friend bool operator!=(const Colour &a, const Colour &b) { return !(a == b); }
};

} // namespace Tool

#endif // COLOUR_H
