/*
 * Converts each option's QString back to the bytes the user typed, lets Pursuit::Run::NumberText
 * parse or phrase it, and returns results and refusals in Qt types. The remaining functions put
 * QCommandLineParser's failures into the tools' one-line, lower-case style.
 */
#include "optiontext.h"

#include "argumenttext.h"
#include "messagetext.h"

#include "pursuit/run/numbertext.h"

#include <QCommandLineParser>

namespace Tool::OptionText {

namespace {

namespace Number = Pursuit::Run::NumberText;

std::string bytes(const QString &text)
{
    return ArgumentText::bytes(text);
}

} // namespace

std::optional<int> sliderPosition(const QString &text, const SliderScale &scale)
{
    return Number::sliderPosition(bytes(text), scale);
}

QString scaleText(const SliderScale &scale)
{
    return QString::fromStdString(Number::scaleText(scale));
}

QString notOnSlider(const QString &text, const Quantity &quantity)
{
    return QString::fromStdString(Number::notOnSlider(bytes(text), *quantity.core));
}

Checked<quint64> wholeNumberIn(const QString &text, quint64 minimum, quint64 maximum)
{
    const Checked<std::uint64_t> value = Number::wholeNumberIn(bytes(text), minimum, maximum);
    // The refusal is rebuilt from the run layer's result, so its message passes through unchanged.
    if (!value)
        return Checked<quint64>::refused(value);
    return quint64(*value);
}

Checked<GridAxis> sliderRange(const QString &text, const Quantity &quantity)
{
    const Checked<Pursuit::GridAxis> axis = Number::sliderRange(bytes(text), *quantity.core);
    if (!axis)
        return Checked<GridAxis>::refused(axis);
    return GridAxis::of(*axis);
}

QString optionName(const QCommandLineOption &option)
{
    // Relies on each option listing its long name last among its names.
    return QStringLiteral("--") + option.names().constLast();
}

QString parseError(const QCommandLineParser &parser)
{
    // An unknown option is reported before any other error; a one-character name gets a single
    // dash, so "x" is shown as '-x'.
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("unknown option ") + MessageText::quoted(dashes + name);
    }
    // Keeps only Qt's first line, drops a final period and lowers the first letter: "Missing value
    // after '--seed'." becomes "missing value after '--seed'".
    QString text = parser.errorText().section(QLatin1Char('\n'), 0, 0);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QString unexpectedArgument(const QCommandLineParser &parser)
{
    // Only the first positional argument is named, even when there are several.
    if (parser.positionalArguments().isEmpty())
        return QString();
    return QStringLiteral("unexpected argument ")
            + MessageText::quoted(parser.positionalArguments().constFirst());
}

} // namespace Tool::OptionText
