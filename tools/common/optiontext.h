#ifndef OPTIONTEXT_H
#define OPTIONTEXT_H

#include "gridaxis.h"

#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QCommandLineOption;
class QCommandLineParser;
QT_END_NAMESPACE

// Option values as the tools' command lines write them, read by the run
// layer's grammar (Pursuit::Run::NumberText) from the bytes the user gave,
// and the one line that names a refused option. Messages name no option, so
// that each program puts its own in front.
namespace Tool::OptionText {

// A whole number from `minimum` to `maximum`, or "'x' is not a whole number
// from 1 to 1000".
Checked<quint64> wholeNumberIn(const QString &text, quint64 minimum, quint64 maximum);

// The slider position whose value `text` writes in decimal ("0.75" is
// position 75 of the coefficient's slider); empty off the slider's grid
// or beyond its ends.
std::optional<int> sliderPosition(const QString &text, const SliderScale &scale);
// "'2.5' is not a tracking coefficient the slider can take (0.00 to 2.00
// in steps of 0.01)".
QString notOnSlider(const QString &text, const Quantity &quantity);
// "0.00 to 2.00 in steps of 0.01".
QString scaleText(const SliderScale &scale);

// FROM:TO:STEP, FROM:TO (by one slider step) or a single VALUE of
// `quantity`, all on its slider's grid and in its range.
Checked<GridAxis> sliderRange(const QString &text, const Quantity &quantity);

// "--coefficients": the option's long name as the user writes it.
QString optionName(const QCommandLineOption &option);
// Why parse() of `parser` refused the command line: "unknown option
// '--speed'", "missing value after '--seed'".
QString parseError(const QCommandLineParser &parser);
// "unexpected argument 'out.csv'" for the first positional argument that
// `parser` took, if any; empty otherwise.
QString unexpectedArgument(const QCommandLineParser &parser);

} // namespace Tool::OptionText

#endif // OPTIONTEXT_H
