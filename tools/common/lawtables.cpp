/*
 * Builds, from their registrations, the texts that describe every law, target motion and
 * engagement parameter. It makes three forms: the help's three sections as word-wrapped entries, a
 * Markdown block of three tables between a begin and an end marker, and roff lines for a manual's
 * law and target entries. All three take the same pieces from shared helpers and escape them for
 * their own syntax. The default gain ranges and starting gains come from GridAxis, so they match
 * what a sweep uses.
 */
#include "lawtables.h"

#include "gridaxis.h"
#include "grid.h"
#include "optiontext.h"
#include "parametersettings.h"

#include "pursuit/engagementparams.h"
#include "pursuit/gridquantity.h"
#include "pursuit/registry.h"

#include <QStringList>

#include <algorithm>

namespace Tool::LawTables {

namespace {

// The help's width, and the indent of its entries' names.
constexpr int HelpWidth = 79;
// The spaces before each entry's name.
constexpr int NameIndent = 2;

bool isStandard(const Pursuit::LawInfo &law)
{
    // A law or target is the standard one when its id matches the matchup's standard choice.
    return law.id == Matchup::standardLaw().id;
}

bool isStandard(const Pursuit::TargetInfo &target)
{
    return target.id == Matchup::standardTarget().id;
}

// "Lead (the default)", "Proportional navigation".
template<typename Info>
QString heading(const Info &info)
{
    const QString title = QString::fromUtf8(info.title);
    return isStandard(info) ? title + QStringLiteral(" (the default)") : title;
}

// "tracking coefficient" or "navigation constant (UNIT)".
QString gainTitle(const Pursuit::LawInfo &law)
{
    const QString title = QString::fromUtf8(law.gainTitle);
    const QString unit = QString::fromUtf8(law.gainUnit);
    // An empty unit leaves the title alone.
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

// "0.00 to 2.00 in steps of 0.01".
QString gainValues(const Pursuit::LawInfo &law)
{
    return OptionText::scaleText(law.gainScale);
}

// "a number from 0 to 50 units per tick, default 2".
QString parameterValues(const Pursuit::TargetParameter &parameter)
{
    const QString unit = QString::fromUtf8(parameter.unit);
    // The unit comes with its leading space only when there is one, so no space is left dangling
    // before the comma.
    return QStringLiteral("%1%2, default %3")
            .arg(QString::fromStdString(TargetSpec::parameterRange(parameter)),
                 unit.isEmpty() ? QString() : QLatin1Char(' ') + unit,
                 QString::fromStdString(TargetSpec::number(parameter.defaultValue)));
}

// Every parameter of `target` as `each` writes it, or none.
template<typename Each>
QStringList parameters(const Pursuit::TargetInfo &target, Each &&each)
{
    QStringList all;
    // Reads the first parameterCount entries of the target's parameters, in their order.
    for (int i = 0; i < target.parameterCount; ++i)
        all.append(each(target.parameters[i]));
    return all;
}

// `text` in lines of at most HelpWidth columns, the first after `name` in
// its column, the others indented to the text's column.
QString helpEntry(const QString &name, int column, const QString &text)
{
    // For example, "lead" with column 14 starts as two spaces, the name and eight spaces, so the
    // text begins in column 14. If the name reaches the column, std::max still leaves one space.
    QStringList lines;
    QString line = QString(NameIndent, QLatin1Char(' ')) + name;
    line += QString(std::max(1, column - int(line.size())), QLatin1Char(' '));
    int wordsOnLine = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word moves to a new line when it would pass HelpWidth, but only when the line already
        // holds a word. A single word longer than the room stays on its line, so the loop always
        // moves on.
        if (wordsOnLine > 0 && line.size() + 1 + word.size() > HelpWidth) {
            lines.append(line);
            // A continued line is indented to the text's column.
            line = QString(column, QLatin1Char(' '));
            wordsOnLine = 0;
        }
        if (wordsOnLine > 0)
            line += QLatin1Char(' ');
        line += word;
        ++wordsOnLine;
    }
    lines.append(line);
    // Each line of the entry ends with a newline, the last one too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The column of the entries' texts: past the longest name by two spaces,
// and no less than 10.
template<typename Infos>
int textColumn(const Infos &all)
{
    // Longest names of 4 and 8 characters give columns of 10 (the floor, past 2 + 4 + 2 = 8) and
    // 12 (2 + 8 + 2).
    int longest = 0;
    for (const auto &info : all)
        longest = std::max(longest, int(qstrlen(info.name)));
    return std::max(10, NameIndent + longest + 2);
}

// "near_range, the distance within which ..., a number from 0 to 2000 in
// steps of 0.1 scene units, default 0": a law's parameter, with the steps
// of the slider --param sweeps it on.
QString lawParameterHelp(const Pursuit::LawInfo &law, int index)
{
    const Pursuit::LawParameter &parameter = law.parameters[index];
    const SliderScale &scale = Pursuit::GridQuantities::lawParameter(law, index).scale;
    const QString unit = QString::fromUtf8(parameter.unit);
    // Steps are named only for a slider whose positions are finer than whole units (divisor above
    // one), and then as the value of one position.
    const QString steps = scale.divisor > 1
            ? QStringLiteral(" in steps of ")
                    + QString::fromStdString(scale.valueText(1 / scale.divisor))
            : QString();
    return QStringLiteral("%1, %2, %3%4%5, default %6")
            .arg(QLatin1String(parameter.name), QString::fromUtf8(parameter.description),
                 QString::fromStdString(TargetSpec::parameterRange(parameter)), steps,
                 unit.isEmpty() ? QString() : QLatin1Char(' ') + unit,
                 QString::fromStdString(TargetSpec::number(parameter.defaultValue)));
}

QString lawHelp(const Pursuit::LawInfo &law)
{
    // The default sweep and the starting gain are read from the same GridAxis factories the sweeps
    // use.
    QString text = QStringLiteral("%1: %2. Gain %3 (%4): %5, swept %6 by default, starting at %7.")
            .arg(heading(law), QString::fromUtf8(law.description),
                 QLatin1String(law.gainName), gainTitle(law), gainValues(law),
                 GridAxis::defaultGains(law).rangeText(), GridAxis::startGain(law).text(0));
    // A law without parameters reads as it always has.
    QStringList each;
    // Each parameter is written by lawParameterHelp, and they are joined by "; " only when there
    // is at least one.
    for (int i = 0; i < law.parameterCount; ++i)
        each.append(lawParameterHelp(law, i));
    if (!each.isEmpty())
        text += QStringLiteral(" Parameters: ") + each.join(QStringLiteral("; ")) + QLatin1Char('.');
    return text;
}

QString targetHelp(const Pursuit::TargetInfo &target)
{
    // Each target parameter is written as its name, its description and its range with its
    // default.
    const QStringList each = parameters(target, [](const Pursuit::TargetParameter &parameter) {
        return QStringLiteral("%1, %2, %3").arg(QLatin1String(parameter.name),
                                               QString::fromUtf8(parameter.description),
                                               parameterValues(parameter));
    });
    // A target without parameters says "No parameters".
    return QStringLiteral("%1: %2. %3.")
            .arg(heading(target), QString::fromUtf8(target.description),
                 each.isEmpty() ? QStringLiteral("No parameters")
                                : QStringLiteral("Parameters: ") + each.join(QStringLiteral("; ")));
}

// "Seeker noise (scene units)", or the title alone without a unit.
QString parameterTitle(const Pursuit::EngagementParameterInfo &parameter)
{
    const QString title = QString::fromUtf8(parameter.title);
    const QString unit = QString::fromUtf8(parameter.unit);
    return unit.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, unit);
}

QString parameterHelp(const Pursuit::EngagementParameterInfo &parameter)
{
    // The range and default of an engagement parameter are in ParameterSettings' texts, as --param
    // takes them.
    return QStringLiteral("%1: %2. %3, default %4.")
            .arg(parameterTitle(parameter), QString::fromUtf8(parameter.description),
                 ParameterSettings::scaleText(parameter),
                 ParameterSettings::valueText(parameter, parameter.defaultValue));
}

// Markdown's characters that would start markup in a table's cell.
QString markdownText(const char *text)
{
    QString escaped;
    // Each of the characters is given a backslash. The backslash is itself among them, so one in
    // the text cannot escape the next character; "a|b" becomes "a\|b".
    for (const QChar c : QString::fromUtf8(text)) {
        if (c == QLatin1Char('|') || c == QLatin1Char('*') || c == QLatin1Char('_')
            || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// Roff's characters that would be read as requests or escapes.
QString roffText(const QString &text)
{
    QString escaped = text;
    // Backslashes are escaped first, so the backslashes added for '-' and for a leading '.' are
    // not escaped again.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    escaped.replace(QLatin1Char('-'), QLatin1String("\\-"));
    // A leading '.' or '\'' would start a roff request. The zero-width "\&" in front makes it
    // plain text, so ".5" becomes "\&.5".
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QLatin1String("\\&"));
    return escaped;
}

// "Lead, Proportional navigation".
template<typename Info>
QString titles(const std::deque<Info> &all)
{
    QStringList titles;
    for (const Info &info : all)
        titles.append(QString::fromUtf8(info.title));
    return titles.join(QStringLiteral(", "));
}

} // namespace

QString help()
{
    QString text = QStringLiteral("Laws (--law NAME), each with its gain (-g):\n");
    // Each section works out its own text column from the longest name among its own entries.
    const int lawColumn = textColumn(Pursuit::laws());
    for (const Pursuit::LawInfo &law : Pursuit::laws())
        text += helpEntry(QLatin1String(law.name), lawColumn, lawHelp(law));
    text += QStringLiteral("\nTarget motions (--target NAME[:PARAM=VALUE,...]):\n");
    const int targetColumn = textColumn(Pursuit::targets());
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        text += helpEntry(QLatin1String(target.name), targetColumn, targetHelp(target));
    text += QStringLiteral("\nEngagement parameters (--param NAME=...):\n");
    const int parameterColumn = textColumn(Pursuit::engagementParameters());
    for (const Pursuit::EngagementParameterInfo &parameter : Pursuit::engagementParameters()) {
        text += helpEntry(QLatin1String(parameter.name), parameterColumn,
                          parameterHelp(parameter));
    }
    return text;
}

QString markdownBegin()
{
    return QStringLiteral("<!-- The laws, target motions and engagement parameters, from their "
                          "registrations: written by registry-text markdown, checked by "
                          "tst_registrytexts. -->");
}

QString markdownEnd()
{
    return QStringLiteral("<!-- End of the laws, target motions and engagement parameters. -->");
}

QString markdown()
{
    // The block opens with the begin marker and the laws' table header. markdown() closes it with
    // markdownEnd(), so the whole generated part lies between the two markers.
    QStringList lines{markdownBegin(),
                      QStringLiteral("| law (`--law`) | what X does | its gain (`-g`) | values | "
                                     "swept by default | starting at |"),
                      QStringLiteral("|---|---|---|---|---|---|")};
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        // The gain's range and default sweep sit in backticks, as code.
        lines.append(QStringLiteral("| `%1`: %2 | %3 | `%4`, the %5 | %6 | `%7` | %8 |")
                             .arg(QLatin1String(law.name), heading(law),
                                  markdownText(law.description), QLatin1String(law.gainName),
                                  gainTitle(law), gainValues(law),
                                  GridAxis::defaultGains(law).rangeText(),
                                  GridAxis::startGain(law).text(0)));
    }
    // A blank line ends one table before the next starts.
    lines.append(QString());
    lines.append(QStringLiteral("| target (`--target`) | how P moves | its parameters "
                                "(`NAME:PARAM=VALUE,...`) |"));
    lines.append(QStringLiteral("|---|---|---|"));
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        const QStringList each = parameters(target, [](const Pursuit::TargetParameter &parameter) {
            return QStringLiteral("`%1`, %2: %3").arg(QLatin1String(parameter.name),
                                                      markdownText(parameter.description),
                                                      parameterValues(parameter));
        });
        lines.append(QStringLiteral("| `%1`: %2 | %3 | %4 |")
                             .arg(QLatin1String(target.name), heading(target),
                                  markdownText(target.description),
                                  each.isEmpty() ? QStringLiteral("none")
                                                 : each.join(QStringLiteral("; "))));
    }
    lines.append(QString());
    // The literal "\\|" writes "\|", so the pipe inside this header cell is not read as a column
    // break.
    lines.append(QStringLiteral("| parameter (`--param NAME=VALUE\\|RANGE`) | unit | "
                                "values | default | what it sets |"));
    lines.append(QStringLiteral("|---|---|---|---|---|"));
    for (const Pursuit::EngagementParameterInfo &parameter : Pursuit::engagementParameters()) {
        const QString unit = QString::fromUtf8(parameter.unit);
        // A parameter without a unit shows "none" in its unit column.
        lines.append(QStringLiteral("| `%1`: %2 | %3 | %4 | `%5` | %6 |")
                             .arg(QLatin1String(parameter.name),
                                  markdownText(parameter.title),
                                  unit.isEmpty() ? QStringLiteral("none") : unit,
                                  ParameterSettings::scaleText(parameter),
                                  ParameterSettings::valueText(parameter, parameter.defaultValue),
                                  markdownText(parameter.description)));
    }
    lines.append(markdownEnd());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString windowManual()
{
    const Pursuit::LawInfo &standard = Matchup::standardLaw();
    QStringList lines{QStringLiteral(".TP"),
                      QStringLiteral(".B \"Law \\(-> %1\"").arg(roffText(titles(Pursuit::laws()))),
                      QStringLiteral("the law X steers by:")};
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        lines.append(roffText(QStringLiteral("%1: %2;").arg(heading(law),
                                                           QString::fromUtf8(law.description))));
    }
    // Only the laws other than the standard one get a sentence on the first slider. The standard
    // law's gain is named in the closing sentence, for the way back to it.
    for (const Pursuit::LawInfo &law : Pursuit::laws()) {
        if (isStandard(law))
            continue;
        lines.append(roffText(QStringLiteral("with %1 the first slider sets the %2, %3, starting "
                                             "at %4;")
                                      .arg(QString::fromUtf8(law.title), gainTitle(law),
                                           gainValues(law), GridAxis::startGain(law).text(0))));
    }
    lines.append(roffText(QStringLiteral("back on %1 it is again the %2, at the value it had. "
                                         "Each choice starts a new approach as the reset button "
                                         "does.")
                                  .arg(QString::fromUtf8(standard.title), gainTitle(standard))));
    lines.append(QStringLiteral(".TP"));
    lines.append(QStringLiteral(".B \"Law \\(-> Target \\(-> %1\"")
                         .arg(roffText(titles(Pursuit::targets()))));
    lines.append(QStringLiteral("how P moves:"));
    for (const Pursuit::TargetInfo &target : Pursuit::targets()) {
        // Each target parameter is given as its name, its default and its unit, if it has one.
        const QStringList each = parameters(target, [](const Pursuit::TargetParameter &parameter) {
            const QString unit = QString::fromUtf8(parameter.unit);
            return QStringLiteral("%1 %2%3").arg(QLatin1String(parameter.name),
                                                  QString::fromStdString(TargetSpec::number(parameter.defaultValue)),
                                                  unit.isEmpty() ? QString()
                                                                 : QLatin1Char(' ') + unit);
        });
        // Each target's line ends with a semicolon, and the closing line below ends the list with
        // a full stop.
        lines.append(roffText(QStringLiteral("%1: %2%3;")
                                      .arg(heading(target), QString::fromUtf8(target.description),
                                           each.isEmpty() ? QString()
                                                          : QStringLiteral(", with ")
                                                          + each.join(QStringLiteral(", ")))));
    }
    lines.append(QStringLiteral("each choice starts a new approach."));
    // The lines are joined by newlines, with a newline after the last.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace Tool::LawTables
