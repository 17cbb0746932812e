#ifndef MATCHUP_H
#define MATCHUP_H

#include "checked.h"

#include "pursuit/registry.h"

#include <QString>

namespace Tool {

// Which law flies X and how P moves: a law of the core, a target motion of
// the core and that motion's parameters. Part of a run's identity: cells of
// one matchup never mix with another's. The bench's own, the lead law
// against the drift, is the standard one, which the tools name only where
// asked.
struct Matchup
{
    const Pursuit::LawInfo *law = &standardLaw();
    const Pursuit::TargetInfo *target = &standardTarget();
    Pursuit::TargetParams params = Pursuit::defaultParams(standardTarget());

    static const Pursuit::LawInfo &standardLaw();
    static const Pursuit::TargetInfo &standardTarget();

    // The lead law against the drift.
    bool isStandard() const;
    // Whether every parameter of the target is at its default.
    bool targetAtDefaults() const;

    // "weave:amplitude=3,period=90" with every parameter, each in the
    // shortest form that reads back to the same double: what a part file
    // keeps and TargetSpec::parse() reads back.
    QString targetSpec() const;
    // The target's name alone at its defaults, its spec otherwise.
    QString targetName() const;
    // "Weave" or "Weave (amplitude 3, period 90)", for titles.
    QString targetTitle() const;
    // "Proportional navigation against Weave (amplitude 3, period 90)".
    QString title() const;

    // Empty where the law runs against the target; otherwise why not: a
    // plugin's law runs against the built-in targets and its own plugin's,
    // not against another plugin's.
    static QString pairProblem(const Pursuit::LawInfo &law, const Pursuit::TargetInfo &target);

    friend bool operator==(const Matchup &a, const Matchup &b);
    friend bool operator!=(const Matchup &a, const Matchup &b) { return !(a == b); }
};

namespace LawText {
// "lead or pn".
QString names();
// The law of that name, or "'x' is not a law (lead or pn)".
Checked<const Pursuit::LawInfo *> parse(const QString &text);
} // namespace LawText

// A target motion as the command line and the part files write it: its name,
// then, after a colon, any of its parameters as name=value separated by
// commas ("weave:amplitude=3,period=90"); parameters not given keep their
// defaults. A value is a decimal number (no sign unless the range has
// negative values, no exponent) within the parameter's range, and a whole
// number where the parameter takes only those.
namespace TargetSpec {
// "drift, weave or jink".
QString names();
// The shortest text that reads back to `value`, whole numbers without an
// exponent ("100000", not "1e+05").
QString number(double value);
// "a whole number from 1 to 100000".
QString parameterRange(const Pursuit::TargetParameter &parameter);
struct Target
{
    const Pursuit::TargetInfo *target;
    Pursuit::TargetParams params;
};
// The target and its parameters, or one phrase saying what is wrong
// ("'zig' is not a target motion (drift, weave or jink)").
Checked<Target> parse(const QString &text);
} // namespace TargetSpec

} // namespace Tool

#endif // MATCHUP_H
