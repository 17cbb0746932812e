#ifndef MESSAGETEXT_H
#define MESSAGETEXT_H

#include "pursuit/run/messagetext.h"

#include <QString>

// User input as an error message echoes it: on the message's one line, and
// short, in the run layer's words (Pursuit::Run::MessageText) for the bytes
// the text stands for, bytes that were not UTF-8 included ("\xff", see
// ArgumentText).
namespace Tool::MessageText {

constexpr int MaxShown = Pursuit::Run::MessageText::MaxShown;

// 'value', e.g. 'a\nb' or 'xxx…' (100000 characters).
QString quoted(const QString &value);
// The same without the quotes, e.g. xxx… (100000 characters).
QString shown(const QString &value);

} // namespace Tool::MessageText

#endif // MESSAGETEXT_H
