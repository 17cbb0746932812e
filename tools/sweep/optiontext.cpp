/*
 * Turns option text into numbers, slider positions and slider ranges, and writes the one-line
 * messages that refuse them. A range goes from sliderRange() through sliderPosition() for each end
 * and decimalUnits() for the step, and decimalUnits() reads the part before the point with
 * wholeNumber(). Every echo of user text passes through MessageText, so it stays on one short
 * line. The parser helpers turn QCommandLineParser's findings into the same lower-case style.
 */
#include "optiontext.h"

#include "messagetext.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace Sweep {

namespace {

const QString RangeSyntax = QStringLiteral("expected FROM:TO:STEP, FROM:TO or a single VALUE");
// Far beyond every slider, and far from overflowing in units of 10^-decimals.
constexpr quint64 MaxBeforePoint = 1000000000;

} // namespace

std::optional<quint64> OptionText::wholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const quint64 value = text.toULongLong(&ok, 10);
    // The digit pattern refuses signs and spaces whatever toULongLong accepts, and its ok flag
    // refuses values beyond 64 bits.
    if (!ok || !digits.match(text).hasMatch())
        return std::nullopt;
    return value;
}

// The decimal `text` in units of 10^-decimals: "0.75" with 2 decimals is 75.
// Digits beyond `decimals` must be zeros; signs and exponents are refused, and
// so is a value beyond MaxBeforePoint before the point.
std::optional<qint64> OptionText::decimalUnits(const QString &text, int decimals)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    const QString whole = match.captured(1);
    const QString fraction = match.captured(2);
    // The pattern accepts "5", "5." and ".5". Text that is empty or only "." leaves both groups
    // empty and is refused.
    if (!match.hasMatch() || (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    const std::optional<quint64> wholeValue = whole.isEmpty() ? 0 : wholeNumber(whole);
    if (!wholeValue || *wholeValue > MaxBeforePoint)
        return std::nullopt;
    // Extra digits are allowed only when they are zeros, so "0.750" with 2 decimals is read but
    // "0.755" is refused.
    for (int i = decimals; i < fraction.size(); ++i) {
        if (fraction.at(i) != QLatin1Char('0'))
            return std::nullopt;
    }
    qint64 units = qint64(*wholeValue);
    // This shifts in exactly `decimals` digits and pads with zeros when there are too few. For
    // "0.5" with 2 decimals, the units go 0 → 5 → 50.
    for (int i = 0; i < decimals; ++i)
        units = units * 10 + (i < fraction.size() ? fraction.at(i).digitValue() : 0);
    return units;
}

std::optional<int> OptionText::sliderPosition(const QString &text, const SliderScale &scale)
{
    const std::optional<qint64> units = decimalUnits(text, scale.decimals);
    // The bounds are checked on the 64-bit value, so the narrowing to int afterwards cannot wrap.
    if (!units || *units < scale.minimum || *units > scale.maximum)
        return std::nullopt;
    return int(*units);
}

QString OptionText::notOnSlider(const QString &text, const QString &quantity,
                                const SliderScale &scale)
{
    return QStringLiteral("%1 is not a %2 (%3 to %4 in steps of %5)")
            .arg(MessageText::quoted(text), quantity, QString::fromStdString(scale.text(scale.minimum)),
                 QString::fromStdString(scale.text(scale.maximum)), QString::fromStdString(scale.text(1)));
}

std::optional<SliderAxis> OptionText::sliderRange(const QString &text, const SliderScale &scale,
                                                  const QString &quantity, QString &error)
{
    if (text.isEmpty()) {
        error = QStringLiteral("empty range; ") + RangeSyntax;
        return std::nullopt;
    }
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 3) {
        error = QStringLiteral("%1 is not a range; %2").arg(MessageText::quoted(text), RangeSyntax);
        return std::nullopt;
    }

    std::optional<int> ends[2];
    for (int i = 0; i < 2; ++i) {
        // A single VALUE is read as both ends, so "1.5" gives the range 1.5:1.5. With two or three
        // parts, the ends are parts 0 and 1.
        const QString &end = parts.at(parts.size() == 1 ? 0 : i);
        ends[i] = sliderPosition(end, scale);
        if (!ends[i]) {
            error = notOnSlider(end, quantity, scale);
            return std::nullopt;
        }
    }
    if (*ends[0] > *ends[1]) {
        error = QStringLiteral("range %1:%2 is reversed (FROM is greater than TO)")
                        .arg(MessageText::shown(parts.at(0)), MessageText::shown(parts.at(1)));
        return std::nullopt;
    }
    int step = 1;
    if (parts.size() == 3) {
        const std::optional<qint64> units = decimalUnits(parts.at(2), scale.decimals);
        // A step beyond the maximum is refused here, before it is narrowed to int.
        if (!units || *units <= 0 || *units > scale.maximum) {
            error = QStringLiteral("step %1 is not a positive multiple of %2")
                            .arg(MessageText::quoted(parts.at(2)), QString::fromStdString(scale.text(1)));
            return std::nullopt;
        }
        step = int(*units);
    }
    // The checks above are create()'s, each with its own message.
    return SliderAxis::create(scale, *ends[0], *ends[1], step).value();
}

QString OptionText::optionName(const QCommandLineOption &option)
{
    // The option's last name is taken as the one the user writes.
    return QStringLiteral("--") + option.names().constLast();
}

QString OptionText::parseError(const QCommandLineParser &parser)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().constFirst();
        // A one-character name is shown with a single dash, as in "-x".
        const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
        return QStringLiteral("unknown option ") + MessageText::quoted(dashes + name);
    }
    // Only the first line of Qt's text is kept, without its final period and with a lower-case
    // first letter, so it reads as a clause after the program's prefix.
    QString text = parser.errorText().section(QLatin1Char('\n'), 0, 0);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (!text.isEmpty())
        text[0] = text.at(0).toLower();
    return text;
}

QString OptionText::unexpectedArgument(const QCommandLineParser &parser)
{
    if (parser.positionalArguments().isEmpty())
        return QString();
    return QStringLiteral("unexpected argument ")
            + MessageText::quoted(parser.positionalArguments().constFirst());
}

} // namespace Sweep
