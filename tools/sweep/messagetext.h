#ifndef MESSAGETEXT_H
#define MESSAGETEXT_H

#include <QString>

namespace Sweep {

// User input as an error message echoes it: on the message's one line, and
// short. Line breaks, tabs and other control characters are written as
// escapes ("\n", "\t", "\x1b", "\u0085"), so are bytes that were not UTF-8
// ("\xff", see ArgumentText), and a value of more than MaxShown characters is
// cut there and followed by its length.
class MessageText
{
public:
    static constexpr int MaxShown = 60;

    // 'value', e.g. 'a\nb' or 'xxx…' (100000 characters).
    static QString quoted(const QString &value);
    // The same without the quotes, e.g. xxx… (100000 characters).
    static QString shown(const QString &value);

private:
    struct Excerpt
    {
        QString text;       // the first MaxShown characters, escaped
        qsizetype length;   // characters in the whole value
    };

    static Excerpt excerpt(const QString &value);
    static QString escaped(char32_t character);
    static QString lengthNote(qsizetype length);
};

} // namespace Sweep

#endif // MESSAGETEXT_H
