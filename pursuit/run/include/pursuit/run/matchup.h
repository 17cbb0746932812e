#ifndef PURSUIT_RUN_MATCHUP_H
#define PURSUIT_RUN_MATCHUP_H

#include "pursuit/run/checked.h"

#include "pursuit/registry.h"

#include <string>
#include <string_view>

namespace Pursuit::Run {

// Which law flies X and how P moves: a law of the core, a target motion of
// the core, that motion's parameters and the law's. Part of a run's identity: cells of
// one matchup never mix with another's. The bench's own, the lead law
// against the drift, is the standard one, which the programs name only
// where asked.
struct Matchup
{
    const LawInfo *law = &standardLaw();
    const TargetInfo *target = &standardTarget();
    TargetParams params = defaultParams(standardTarget());
    // The law's own parameters (LawInfo::parameters), at the law's defaults
    // unless set; a law without any has none to set.
    LawParams lawParams = defaultParams(standardLaw());

    Matchup() = default;
    // The law with its parameters at their defaults.
    Matchup(const LawInfo *law, const TargetInfo *target, const TargetParams &params)
        : Matchup(law, target, params, defaultParams(*law))
    {
    }
    Matchup(const LawInfo *law, const TargetInfo *target, const TargetParams &params,
            const LawParams &lawParams)
        : law(law), target(target), params(params), lawParams(lawParams)
    {
    }

    // Another law, with its parameters at their defaults unless given: what
    // to call in place of setting `law` alone, whose parameters would then
    // be another law's.
    void setLaw(const LawInfo &chosen) { setLaw(chosen, defaultParams(chosen)); }
    void setLaw(const LawInfo &chosen, const LawParams &chosenParams)
    {
        law = &chosen;
        lawParams = chosenParams;
    }

    static const LawInfo &standardLaw();
    static const TargetInfo &standardTarget();

    // The lead law against the drift.
    bool isStandard() const;
    // Whether every parameter of the target is at its default.
    bool targetAtDefaults() const;
    // Whether every parameter of the law is at its default.
    bool lawAtDefaults() const;

    // "weave:amplitude=3,period=90" with every parameter, each in the
    // shortest form that reads back to the same double: what a part file
    // keeps and TargetSpec::parse() reads back.
    std::string targetSpec() const;
    // The target's name alone at its defaults, its spec otherwise.
    std::string targetName() const;
    // "Weave" or "Weave (amplitude 3, period 90)", for titles.
    std::string targetTitle() const;
    // The law as targetSpec() writes a target: "pn", or with every
    // parameter of a law that has some, "name:param=2"; LawSpec::parse()
    // reads it back.
    std::string lawSpec() const;
    // The law's name alone at its defaults, its spec otherwise.
    std::string lawName() const;
    // "Lead", or "Name (param 2)" off its defaults, for titles.
    std::string lawTitle() const;
    // "Proportional navigation against Weave (amplitude 3, period 90)".
    std::string title() const;

    // Empty where the law runs against the target; otherwise why not: a
    // plugin's law runs against the built-in targets and its own plugin's,
    // not against another plugin's.
    static std::string pairProblem(const LawInfo &law, const TargetInfo &target);

    friend bool operator==(const Matchup &a, const Matchup &b);
    friend bool operator!=(const Matchup &a, const Matchup &b) { return !(a == b); }
};

namespace LawText {
// "lead or pn".
std::string names();
// The law of that name, or "'x' is not a law (lead or pn); a plugin's law
// loads with --plugin FILE or from a folder in ...".
Checked<const LawInfo *> parse(std::string_view text);
} // namespace LawText

// A law as the command line and the part files write it: its name, then,
// after a colon, any of its parameters as name=value separated by commas
// ("name:param=2"), as a target spec sets a target's.
namespace LawSpec {
struct Law
{
    const LawInfo *law;
    LawParams params;
};
// The law and its parameters, the rest at their defaults, or one phrase
// saying what is wrong: LawText::parse()'s for an unknown name, the target
// spec's for the parameters.
Checked<Law> parse(std::string_view text);
} // namespace LawSpec

// A target motion as the command line and the part files write it: its name,
// then, after a colon, any of its parameters as name=value separated by
// commas ("weave:amplitude=3,period=90"); parameters not given keep their
// defaults. A value is a decimal number (no sign unless the range has
// negative values, no exponent) within the parameter's range, and a whole
// number where the parameter takes only those.
namespace TargetSpec {
// "drift, weave or jink".
std::string names();
// The shortest text that reads back to `value`, whole numbers without an
// exponent ("100000", not "1e+05").
std::string number(double value);
// "a whole number from 1 to 100000".
std::string parameterRange(const TargetParameter &parameter);
struct Target
{
    const TargetInfo *target;
    TargetParams params;
};
// The target and its parameters, or one phrase saying what is wrong
// ("'zig' is not a target motion (drift, weave or jink)").
Checked<Target> parse(std::string_view text);
} // namespace TargetSpec

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_MATCHUP_H
