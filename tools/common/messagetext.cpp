/*
 * Takes a QString back to the bytes ArgumentText::bytes() gives, lets the run layer quote or
 * shorten them, and returns the result as a QString.
 */
#include "messagetext.h"

#include "argumenttext.h"

namespace Tool::MessageText {

QString quoted(const QString &value)
{
    return QString::fromStdString(Pursuit::Run::MessageText::quoted(ArgumentText::bytes(value)));
}

QString shown(const QString &value)
{
    return QString::fromStdString(Pursuit::Run::MessageText::shown(ArgumentText::bytes(value)));
}

} // namespace Tool::MessageText
