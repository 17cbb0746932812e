#include "optiontext.h"

#include "messagetext.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

namespace Tool::OptionText {

std::optional<quint64> wholeNumber(const QString &text);

namespace {

const QString RangeSyntax = QStringLiteral("expected FROM:TO:STEP, FROM:TO or a single VALUE");
// Far beyond every slider, and far from overflowing in units of 10^-decimals.
constexpr quint64 MaxBeforePoint = 1000000000;

// The decimal `text` in units of 10^-decimals: "0.75" with 2 decimals is 75,
// "-0.5" is -50. Digits beyond `decimals` must be zeros; exponents and a plus
// sign are refused, and so is a value beyond MaxBeforePoint before the point.
std::optional<qint64> decimalUnits(const QString &text, int decimals)
{
    static const QRegularExpression pattern(QStringLiteral("\\A(-?)([0-9]*)(?:\\.([0-9]*))?\\z"));
    const QRegularExpressionMatch match = pattern.match(text);
    const bool negative = !match.captured(1).isEmpty();
    const QString whole = match.captured(2);
    const QString fraction = match.captured(3);
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const std::optional<quint64> wholeValue = whole.isEmpty() ? 0 : wholeNumber(whole);
    if (!wholeValue || *wholeValue > MaxBeforePoint)
        return std::nullopt;
    for (int i = decimals; i < fraction.size(); ++i) {
        if (fraction.at(i) != QLatin1Char('0'))
            return std::nullopt;
    }
    qint64 units = qint64(*wholeValue);
    for (int i = 0; i < decimals; ++i)
        units = units * 10 + (i < fraction.size() ? fraction.at(i).digitValue() : 0);
    return negative ? -units : units;
}

} // namespace

std::optional<quint64> wholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]+\\z"));
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    if (!ok || !digits.match(text).hasMatch())
        return std::nullopt;
    return value;
}


std::optional<int> sliderPosition(const QString &text, const SliderScale &scale)
{
    const std::optional<qint64> units = decimalUnits(text, scale.decimals);
    // A sign only where the slider goes below zero ("-0" is no zero).
    const bool signed_ = text.startsWith(QLatin1Char('-'));
    if (!units || *units < scale.minimum || *units > scale.maximum
        || (signed_ && scale.minimum >= 0))
        return std::nullopt;
    return int(*units);
}

QString scaleText(const SliderScale &scale)
{
    return QStringLiteral("%1 to %2 in steps of %3")
            .arg(QString::fromStdString(scale.text(scale.minimum)), QString::fromStdString(scale.text(scale.maximum)), QString::fromStdString(scale.text(1)));
}

QString notOnSlider(const QString &text, const Quantity &quantity)
{
    return QStringLiteral("%1 is not a %2 (%3)")
            .arg(MessageText::quoted(text), quantity.description, scaleText(quantity.scale));
}

Checked<quint64> wholeNumberIn(const QString &text, quint64 minimum, quint64 maximum)
{
    const std::optional<quint64> value = wholeNumber(text);
    if (!value || *value < minimum || *value > maximum) {
        return Checked<quint64>::refused(QStringLiteral("%1 is not a whole number from %2 to %3")
                                                 .arg(MessageText::quoted(text),
                                                      QString::number(minimum),
                                                      QString::number(maximum)));
    }
    return *value;
}

Checked<GridAxis> sliderRange(const QString &text, const Quantity &quantity)
{
    const SliderScale &scale = quantity.scale;
    if (text.isEmpty()) {
        return Checked<GridAxis>::refused(QStringLiteral("empty range; ") + RangeSyntax);
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 3) {
        return Checked<GridAxis>::refused(QStringLiteral("%1 is not a range; %2").arg(MessageText::quoted(text), RangeSyntax));
    }

    std::optional<int> ends[2];
    for (int i = 0; i < 2; ++i) {
        const QString &end = parts.at(parts.size() == 1 ? 0 : i);
        ends[i] = sliderPosition(end, scale);
        if (!ends[i]) {
            return Checked<GridAxis>::refused(notOnSlider(end, quantity));
        }
    }
    if (*ends[0] > *ends[1]) {
        return Checked<GridAxis>::refused(QStringLiteral("range %1:%2 is reversed (FROM is greater than TO)")
                        .arg(MessageText::shown(parts.at(0)), MessageText::shown(parts.at(1))));
    }
    int step = 1;
    if (parts.size() == 3) {
        const std::optional<qint64> units = decimalUnits(parts.at(2), scale.decimals);
        // Up to the slider's maximum, or its width where that is more.
        const qint64 largest = std::max(qint64(scale.maximum), qint64(scale.maximum) - scale.minimum);
        if (!units || *units <= 0 || *units > largest) {
            return Checked<GridAxis>::refused(QStringLiteral("step %1 is not a positive multiple of %2")
                            .arg(MessageText::quoted(parts.at(2)), QString::fromStdString(scale.text(1))));
        }
        step = int(*units);
    }
    // The checks above are create()'s, each with its own message, but for
    // the stream's cell word, which only a slider wider than it can miss.
    const std::optional<GridAxis> axis = GridAxis::create(quantity, *ends[0], *ends[1], step);
    if (!axis) {
        return Checked<GridAxis>::refused(
                QStringLiteral("range %1 spans more positions than a stream's cell holds")
                        .arg(MessageText::quoted(text)));
    }
    return *axis;
}

QString optionName(const QCommandLineOption &option)
{
    return QStringLiteral("--") + option.names().constLast();
}

QString parseError(const QCommandLineParser &parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("unknown option ") + MessageText::quoted(dashes + name);
    }
    QString text = parser.errorText().section(QLatin1Char('\n'), 0, 0);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QString unexpectedArgument(const QCommandLineParser &parser)
{
    if (parser.positionalArguments().isEmpty())
        return QString();
    return QStringLiteral("unexpected argument ")
            + MessageText::quoted(parser.positionalArguments().constFirst());
}

} // namespace Tool::OptionText
