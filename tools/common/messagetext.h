#ifndef MESSAGETEXT_H
#define MESSAGETEXT_H

#include <QString>

// User input as an error message echoes it: on the message's one line, and
// short. Line breaks, tabs and other control characters are written as
// escapes ("\n", "\t", "\x1b", "\u0085"), so are the invisible characters
// that change how a terminal orders or joins the text around them (bidi
// overrides and isolates, zero-width marks: "\u202e"), bytes that were not
// UTF-8 ("\xff", see ArgumentText), and a value of more than MaxShown
// characters is cut there and followed by its length.
namespace Tool::MessageText {

constexpr int MaxShown = 60;

// 'value', e.g. 'a\nb' or 'xxx…' (100000 characters).
QString quoted(const QString &value);
// The same without the quotes, e.g. xxx… (100000 characters).
QString shown(const QString &value);

} // namespace Tool::MessageText

#endif // MESSAGETEXT_H
