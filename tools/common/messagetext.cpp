#include "messagetext.h"

#include "argumenttext.h"

namespace Tool::MessageText {

namespace {

struct Excerpt
{
    QString text;       // the first MaxShown characters, escaped
    qsizetype length;   // characters in the whole value
};

QString escaped(char32_t character)
{
    switch (character) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (const std::optional<uchar> byte = ArgumentText::escapedByte(character))
        return QStringLiteral("\\x%1").arg(uint(*byte), 2, 16, QLatin1Char('0'));
    const QChar::Category category = QChar::category(character);
    if (character < 0x80 && category == QChar::Other_Control)
        return QStringLiteral("\\x%1").arg(uint(character), 2, 16, QLatin1Char('0'));
    if (category == QChar::Other_Control || category == QChar::Other_Format
        || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph || QChar::isSurrogate(character))
        return QStringLiteral("\\u%1").arg(uint(character), 4, 16, QLatin1Char('0'));
    return QString::fromUcs4(&character, 1);
}

QString lengthNote(qsizetype length)
{
    return QStringLiteral(" (%1 characters)").arg(length);
}

// The value's first MaxShown characters, escaped, and its length. Characters
// are counted as code points: a surrogate pair is one character.
Excerpt excerpt(const QString &value)
{
    Excerpt cut{QString(), 0};
    for (qsizetype i = 0; i < value.size(); ++i, ++cut.length) {
        char32_t character = value.at(i).unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < value.size()
            && value.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(value.at(i), value.at(i + 1));
            ++i;
        }
        if (cut.length < MaxShown)
            cut.text += escaped(character);
    }
    return cut;
}

} // namespace

QString quoted(const QString &value)
{
    const Excerpt cut = excerpt(value);
    if (cut.length <= MaxShown)
        return QLatin1Char('\'') + cut.text + QLatin1Char('\'');
    return QLatin1Char('\'') + cut.text + QStringLiteral("…'") + lengthNote(cut.length);
}

QString shown(const QString &value)
{
    const Excerpt cut = excerpt(value);
    if (cut.length <= MaxShown)
        return cut.text;
    return cut.text + QStringLiteral("…") + lengthNote(cut.length);
}

} // namespace Tool::MessageText
