#include "argumenttext.h"

#include <QStringDecoder>

namespace Tool::ArgumentText {

namespace {

constexpr char16_t EscapeBase = 0xdc00;

// UTF-8 to text, keeping a leading byte order mark, which fromUtf8() drops.
QString utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom
                                                         | QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// How many bytes a UTF-8 sequence with this first byte takes, were it valid.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xe0)
        return 2;
    return lead < 0xf0 ? 3 : 4;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    const QString whole = utf8(bytes);
    if (whole.toUtf8() == bytes)
        return whole;
    // One character at a time: a sequence that does not come back as itself
    // is not UTF-8, and its first byte is escaped.
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const QByteArray sequence = bytes.mid(i, sequenceLength(uchar(bytes.at(i))));
        const QString character = utf8(sequence);
        if (character.toUtf8() == sequence) {
            text += character;
            i += sequence.size();
        } else {
            text += QChar(EscapeBase + uchar(bytes.at(i)));
            ++i;
        }
    }
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    qsizetype start = 0; // of the text not encoded yet
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool paired = i > 0 && text.at(i - 1).isHighSurrogate();
        const std::optional<uchar> byte = escapedByte(text.at(i).unicode());
        if (paired || !byte)
            continue;
        bytes += text.mid(start, i - start).toUtf8();
        bytes += char(*byte);
        start = i + 1;
    }
    return bytes + text.mid(start).toUtf8();
}

std::string bytes(const QString &text)
{
    return encode(text).toStdString();
}

std::optional<uchar> escapedByte(char32_t character)
{
    if (character < EscapeBase + 0x80 || character > EscapeBase + 0xff)
        return std::nullopt;
    return uchar(character - EscapeBase);
}

} // namespace Tool::ArgumentText
