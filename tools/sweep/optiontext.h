#ifndef OPTIONTEXT_H
#define OPTIONTEXT_H

#include "slideraxis.h"

#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QCommandLineOption;
class QCommandLineParser;
QT_END_NAMESPACE

namespace Sweep {

// Option values as the tools' command lines write them: whole numbers, the
// values the bench's sliders can take and ranges of them, read by value
// (leading zeros are fine; signs, spaces and exponents are not), and the one
// line that names a refused option. Messages name no option, so that each
// program puts its own in front.
class OptionText
{
public:
    // A whole number in decimal digits, leading zeros allowed; empty for any
    // other text (signs and spaces included) and beyond 64 bits.
    static std::optional<quint64> wholeNumber(const QString &text);

    // The slider position whose value `text` writes in decimal ("0.75" is
    // position 75 of the coefficient's slider); empty off the slider's grid
    // or beyond its ends.
    static std::optional<int> sliderPosition(const QString &text, const SliderScale &scale);
    // "'2.5' is not a tracking coefficient the slider can take (0.00 to 2.00
    // in steps of 0.01)", for `quantity` "tracking coefficient the slider can take".
    static QString notOnSlider(const QString &text, const QString &quantity,
                               const SliderScale &scale);

    // FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE, all on the
    // slider's grid and in its range; otherwise empty, with `error` set.
    static std::optional<SliderAxis> sliderRange(const QString &text, const SliderScale &scale,
                                                 const QString &quantity, QString &error);

    // "--coefficients": the option's long name as the user writes it.
    static QString optionName(const QCommandLineOption &option);
    // Why parse() of `parser` refused the command line: "unknown option
    // '--speed'", "missing value after '--seed'".
    static QString parseError(const QCommandLineParser &parser);
    // "unexpected argument 'out.csv'" for the first positional argument that
    // `parser` took, if any (the tools take none); empty otherwise.
    static QString unexpectedArgument(const QCommandLineParser &parser);

private:
    static std::optional<qint64> decimalUnits(const QString &text, int decimals);
};

} // namespace Sweep

#endif // OPTIONTEXT_H
