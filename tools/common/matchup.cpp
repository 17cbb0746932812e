/*
 * Names and compares matchups, and parses the command line's law and target-motion texts. A
 * Matchup holds pointers to the core's registrations and a parameter array. targetAtDefaults()
 * decides whether names and titles show the target alone or spell out every parameter through
 * TargetSpec::number(). LawText::parse() and TargetSpec::parse() look names up in the registry and
 * return the entry or one refusal phrase that lists the valid names through alternatives(). A
 * parameter value must pass decimal() before its range and whole-number checks.
 */
#include "matchup.h"

#include "pursuit/plugins.h"

#include "messagetext.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace Tool {

namespace {

// "a", "a or b", "a, b or c".
QString alternatives(const QStringList &names)
{
    // No names give an empty string and one name gives that name alone, so there is no " or "
    // without two sides.
    if (names.size() < 2)
        return names.join(QString());
    // For {"drift", "weave", "jink"}, the first two are joined by ", " and " or jink" is added:
    // "drift, weave or jink".
    return QStringList(names.mid(0, names.size() - 1)).join(QStringLiteral(", "))
            + QStringLiteral(" or ") + names.constLast();
}

// A decimal number: digits with at most one point, a minus sign only in front.
std::optional<double> decimal(const QString &text)
{
    static const QRegularExpression pattern(
            QStringLiteral("\\A-?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

const Pursuit::LawInfo &Matchup::standardLaw()
{
    // Dereferences the lookup unchecked, so the lead law must be registered; standardTarget()
    // relies on the drift in the same way.
    return *Pursuit::lawInfo(Pursuit::LeadLawId);
}

const Pursuit::TargetInfo &Matchup::standardTarget()
{
    return *Pursuit::targetInfo(Pursuit::DriftTargetId);
}

QString Matchup::pairProblem(const Pursuit::LawInfo &law, const Pursuit::TargetInfo &target)
{
    // An empty string is the answer that the pair runs; callers test for emptiness.
    if (Pursuit::pairRuns(law.id, target.id))
        return {};
    return QStringLiteral("the law %1 and the target %2 come from two plugins; a plugin's law "
                          "runs against the built-in targets and its own plugin's")
            .arg(MessageText::quoted(QLatin1String(law.name)),
                 MessageText::quoted(QLatin1String(target.name)));
}

bool Matchup::isStandard() const
{
    return law->id == Pursuit::LeadLawId && target->id == Pursuit::DriftTargetId
            && targetAtDefaults();
}

bool Matchup::targetAtDefaults() const
{
    // Only the first parameterCount values are compared, exactly as doubles, so slots past the
    // target's count never make a matchup non-default.
    const Pursuit::TargetParams defaults = Pursuit::defaultParams(*target);
    for (int i = 0; i < target->parameterCount; ++i) {
        if (params.values[i] != defaults.values[i])
            return false;
    }
    return true;
}

QString Matchup::targetSpec() const
{
    QStringList values;
    for (int i = 0; i < target->parameterCount; ++i) {
        // Every parameter is written, even one at its default, so the spec reads back the same
        // values whatever the defaults become; a target with no parameters gives its bare name.
        values.append(QStringLiteral("%1=%2").arg(QLatin1String(target->parameters[i].name),
                                                  TargetSpec::number(params.values[i])));
    }
    const QString name = QLatin1String(target->name);
    return values.isEmpty() ? name : name + QLatin1Char(':') + values.join(QLatin1Char(','));
}

QString Matchup::targetName() const
{
    return targetAtDefaults() ? QString::fromLatin1(target->name) : targetSpec();
}

QString Matchup::targetTitle() const
{
    const QString title = QLatin1String(target->title);
    if (targetAtDefaults())
        return title;
    QStringList values;
    // Parameters here are written as "name value" joined by ", ", unlike the spec's "name=value"
    // joined by ",".
    for (int i = 0; i < target->parameterCount; ++i) {
        values.append(QStringLiteral("%1 %2").arg(QLatin1String(target->parameters[i].name),
                                                  TargetSpec::number(params.values[i])));
    }
    return QStringLiteral("%1 (%2)").arg(title, values.join(QStringLiteral(", ")));
}

QString Matchup::title() const
{
    return QStringLiteral("%1 against %2").arg(QLatin1String(law->title), targetTitle());
}

bool operator==(const Matchup &a, const Matchup &b)
{
    // Law and target ids must match first; then only the first parameterCount values of a's target
    // count.
    if (a.law->id != b.law->id || a.target->id != b.target->id)
        return false;
    for (int i = 0; i < a.target->parameterCount; ++i) {
        if (a.params.values[i] != b.params.values[i])
            return false;
    }
    return true;
}

namespace LawText {

QString names()
{
    QStringList names;
    for (const Pursuit::LawInfo &law : Pursuit::laws())
        names.append(QLatin1String(law.name));
    return alternatives(names);
}

Checked<const Pursuit::LawInfo *> parse(const QString &text)
{
    // The registry is searched with the text converted to UTF-8 bytes.
    const Pursuit::LawInfo *law = Pursuit::findLaw(text.toStdString());
    if (!law) {
        return Checked<const Pursuit::LawInfo *>::refused(
                QStringLiteral("%1 is not a law (%2); a plugin's law loads with --plugin FILE "
                               "or from a folder in %3")
                        .arg(MessageText::quoted(text), names(),
                             QLatin1String(Pursuit::PluginPathVariable)));
    }
    return law;
}

} // namespace LawText

namespace TargetSpec {

QString number(double value)
{
    // Whole values under 1e15 in magnitude print as integers (100000 gives "100000", not "1e+05"),
    // and the bound keeps the qint64 conversion in range; others take the shortest round-trip
    // form, e.g. 0.1 gives "0.1".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString parameterRange(const Pursuit::TargetParameter &parameter)
{
    return QStringLiteral("%1 from %2 to %3")
            .arg(parameter.whole ? QStringLiteral("a whole number") : QStringLiteral("a number"),
                 number(parameter.minimum), number(parameter.maximum));
}

QString names()
{
    QStringList names;
    for (const Pursuit::TargetInfo &target : Pursuit::targets())
        names.append(QLatin1String(target.name));
    return alternatives(names);
}

Checked<Target> parse(const QString &text)
{
    const auto refused = [](const QString &problem) { return Checked<Target>::refused(problem); };
    // Only the first colon splits the name from its assignments; with no colon, the target keeps
    // all its defaults.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? text : text.left(colon);
    const Pursuit::TargetInfo *target = Pursuit::findTarget(name.toStdString());
    if (!target) {
        return refused(QStringLiteral("%1 is not a target motion (%2)")
                               .arg(MessageText::quoted(name), names()));
    }
    // Starting from the defaults is what lets parameters that are not given keep them.
    Target found{target, Pursuit::defaultParams(*target)};
    if (colon < 0)
        return found;

    QStringList parameterNames;
    for (int i = 0; i < target->parameterCount; ++i)
        parameterNames.append(QLatin1String(target->parameters[i].name));
    // This phrase ends each refusal below, so the user sees which parameters the target takes.
    const QString known = parameterNames.isEmpty()
            ? QStringLiteral("%1 takes none").arg(name)
            : QStringLiteral("%1 takes %2").arg(name, alternatives(parameterNames));
    // Marks the parameters already assigned, so a repeated name is refused rather than silently
    // overwritten.
    bool set[Pursuit::MaxTargetParameters] = {};
    // An empty segment, as in "weave:" or a trailing comma, has no '=' and is refused as not
    // NAME=VALUE.
    for (const QString &assignment : text.mid(colon + 1).split(QLatin1Char(','))) {
        // The text is split at the first '=', so in "a=b=c" the key is "a" and the value "b=c"
        // then fails decimal().
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals < 0) {
            return refused(QStringLiteral("%1 is not NAME=VALUE (%2)")
                                   .arg(MessageText::quoted(assignment), known));
        }
        const QString key = assignment.left(equals);
        const int index = int(parameterNames.indexOf(key));
        if (index < 0) {
            return refused(QStringLiteral("%1 is not a parameter of %2 (%3)")
                                   .arg(MessageText::quoted(key), name, known));
        }
        if (set[index])
            return refused(QStringLiteral("%1 given twice").arg(MessageText::quoted(key)));
        set[index] = true;
        const Pursuit::TargetParameter &parameter = target->parameters[index];
        const QString valueText = assignment.mid(equals + 1);
        const std::optional<double> value = decimal(valueText);
        // A sign only where the parameter can be below zero ("-0" is no zero).
        const bool hasSign = valueText.startsWith(QLatin1Char('-'));
        // !value is tested first so the dereferences after it are reached only with a value; "2.5"
        // for a whole-number parameter and "-1" where the minimum is 0 are both refused here.
        if (!value || (hasSign && parameter.minimum >= 0) || *value < parameter.minimum
            || *value > parameter.maximum
            || (parameter.whole && *value != std::floor(*value))) {
            return refused(QStringLiteral("%1's %2 %3 is not %4")
                                   .arg(name, key, MessageText::quoted(valueText),
                                        parameterRange(parameter)));
        }
        // A value is stored only after every check; on any later refusal the partly filled result
        // is discarded.
        found.params.values[index] = *value;
    }
    return found;
}

} // namespace TargetSpec

} // namespace Tool
