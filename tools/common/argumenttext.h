#ifndef ARGUMENTTEXT_H
#define ARGUMENTTEXT_H

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

namespace Tool {

// Command-line arguments as text, and back to the very bytes they came from.
// Valid UTF-8 reads as what it says; each byte outside a valid UTF-8
// sequence stands in the text as one unpaired low surrogate, U+DC80 to U+DCFF,
// which encode() turns back into that byte. So a file name reaches the file
// system as the user gave it, whatever its bytes (QFile::decodeName() turns
// such bytes into U+FFFD for good).
namespace ArgumentText {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
// The same bytes as a std::string, as the run layer reads them.
std::string bytes(const QString &text);

// The byte that `character` stands for, when it is unpaired in the text
// and one of U+DC80 to U+DCFF.
std::optional<uchar> escapedByte(char32_t character);

} // namespace ArgumentText

} // namespace Tool

#endif // ARGUMENTTEXT_H
