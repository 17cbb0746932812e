/*
 * Turns arbitrary bytes into printable message text. The value is walked one character at a time,
 * each character being a well-formed UTF-8 code point or else a single stray byte, and each is
 * either copied through or replaced by an escape. Only the first MaxShown characters are written,
 * but every character is counted, so quoted() and shown() can append the full count when they cut
 * a value short.
 */
#include "pursuit/run/messagetext.h"

#include <cstdio>

namespace Pursuit::Run::MessageText {

namespace {

// One character of the value: a code point of valid UTF-8, or a lone byte
// that is not part of any.
struct Character
{
    char32_t codePoint;
    int length; // bytes in the value
    bool validUtf8;
};

// The UTF-8 sequence at `at`: shortest form, no surrogates, at most U+10FFFF.
Character next(std::string_view value, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(value[i]); };
    const unsigned char lead = byte(at);
    // The fallback for any rejected sequence is one byte, counted as valid only when it is ASCII.
    // A stray byte such as 0xff therefore advances the walk by one and is shown as a \x escape.
    const Character single{lead, 1, lead < 0x80};
    int length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // Lead bytes 0xc0 and 0xc1 are left out, since they could only start an overlong two-byte
    // form.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, codePoint = lead & 0x1f, smallest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, codePoint = lead & 0x0f, smallest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return single;
    }
    // A sequence cut off by the end of the value falls back to its lead byte; the bytes after it
    // are then read as lone characters.
    if (at + std::size_t(length) > value.size())
        return single;
    for (int i = 1; i < length; ++i) {
        const unsigned char continuation = byte(at + std::size_t(i));
        if ((continuation & 0xc0) != 0x80)
            return single;
        codePoint = (codePoint << 6) | (continuation & 0x3f);
    }
    // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xe9, which is at least 0x80, so it is kept as
    // two bytes. E0 80 80 decodes to 0, below 0x800, so that overlong form is refused.
    if (codePoint < smallest || codePoint > 0x10ffff
        || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return single;
    return {codePoint, length, true};
}

// The characters of Unicode's general category Cf (format).
bool isFormat(char32_t c)
{
    struct Range
    {
        char32_t first, last;
    };
    static constexpr Range Ranges[] = {
            {0x00ad, 0x00ad},   {0x0600, 0x0605},   {0x061c, 0x061c},   {0x06dd, 0x06dd},
            {0x070f, 0x070f},   {0x0890, 0x0891},   {0x08e2, 0x08e2},   {0x180e, 0x180e},
            {0x200b, 0x200f},   {0x202a, 0x202e},   {0x2060, 0x2064},   {0x2066, 0x206f},
            {0xfeff, 0xfeff},   {0xfff9, 0xfffb},   {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
            {0x13430, 0x1343f}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0001, 0xe0001},
            {0xe0020, 0xe007f}};
    for (const Range &range : Ranges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

std::string hex(const char *format, unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The character as the message shows it: itself, or its escape.
std::string escaped(std::string_view value, std::size_t at, const Character &character)
{
    const char32_t c = character.codePoint;
    if (!character.validUtf8)
        return hex("\\x%02x", unsigned(c));
    switch (c) {
    case U'\n':
        return "\\n";
    case U'\r':
        return "\\r";
    case U'\t':
        return "\\t";
    default:
        break;
    }
    if (c < 0x20 || c == 0x7f)
        return hex("\\x%02x", unsigned(c));
    if ((c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 || isFormat(c))
        return hex("\\u%04x", unsigned(c));
    return std::string(value.substr(at, std::size_t(character.length)));
}

struct Excerpt
{
    std::string text; // the first MaxShown characters, escaped
    long length;      // characters in the whole value
};

Excerpt excerpt(std::string_view value)
{
    Excerpt cut{std::string(), 0};
    // The length grows once per character, not per byte, and keeps counting past MaxShown so the
    // whole value's length is known.
    for (std::size_t at = 0; at < value.size(); ++cut.length) {
        const Character character = next(value, at);
        if (cut.length < MaxShown)
            cut.text += escaped(value, at, character);
        at += std::size_t(character.length);
    }
    return cut;
}

std::string lengthNote(long length)
{
    return " (" + std::to_string(length) + " characters)";
}

} // namespace

std::string quoted(std::string_view value)
{
    const Excerpt cut = excerpt(value);
    // A value of exactly MaxShown characters is shown whole, with no ellipsis and no count.
    if (cut.length <= MaxShown)
        return '\'' + cut.text + '\'';
    return '\'' + cut.text + "…'" + lengthNote(cut.length);
}

std::string shown(std::string_view value)
{
    const Excerpt cut = excerpt(value);
    if (cut.length <= MaxShown)
        return cut.text;
    return cut.text + "…" + lengthNote(cut.length);
}

std::string alternatives(const std::vector<std::string> &names)
{
    std::string text;
    // For example, {"a", "b", "c"} gives "a, b or c" and two names give "a or b". One name is
    // returned alone, and no names give an empty string.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace Pursuit::Run::MessageText
