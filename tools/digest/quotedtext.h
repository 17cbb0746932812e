#ifndef QUOTEDTEXT_H
#define QUOTEDTEXT_H

#include <string>

// An argument as an error message echoes it, as the Qt programs echo theirs:
// on the message's one line, and short. Line breaks, tabs and other control
// characters are written as escapes ("\n", "\t", "\x1b", "\u0085"), so are
// the invisible characters that change how a terminal orders or joins the
// text around them (bidi overrides and isolates, zero-width marks:
// "\u202e") and bytes that are not UTF-8 ("\xff"); a value of more than
// MaxShown characters is cut there and followed by its length.
namespace QuotedText {

constexpr int MaxShown = 60;

// 'value', e.g. 'a\nb' or 'xxx…' (100000 characters).
std::string quoted(const std::string &value);

} // namespace QuotedText

#endif // QUOTEDTEXT_H
