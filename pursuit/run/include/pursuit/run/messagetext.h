#ifndef PURSUIT_RUN_MESSAGETEXT_H
#define PURSUIT_RUN_MESSAGETEXT_H

#include <string>
#include <string_view>
#include <vector>

// User input as an error message echoes it: on the message's one line, and
// short. The value is the bytes the user gave. Line breaks, tabs and other
// control characters are written as escapes ("\n", "\t", "\x1b", "\u0085"),
// so are the invisible characters that change how a terminal orders or
// joins the text around them (bidi overrides and isolates, zero-width marks:
// "\u202e") and bytes that are not UTF-8 ("\xff"); a value of more than
// MaxShown characters is cut there and followed by its length. Characters
// are code points of valid UTF-8, or single bytes outside any.
namespace Pursuit::Run::MessageText {

constexpr int MaxShown = 60;

// 'value', e.g. 'a\nb' or 'xxx…' (100000 characters).
std::string quoted(std::string_view value);
// The same without the quotes, e.g. xxx… (100000 characters).
std::string shown(std::string_view value);
// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<std::string> &names);

} // namespace Pursuit::Run::MessageText

#endif // PURSUIT_RUN_MESSAGETEXT_H
