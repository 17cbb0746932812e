// A plugin whose table is spoilt in the one way that TST_BAD_TABLE names,
// for the loader's checks of every count, pointer, string and value it is
// given: each spoilt table must be refused before anything of it is used.
// The table is made afresh on every call of the entry.

#include "pluginkit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using namespace Pursuit;

// Set by the spoiling "law throws": the table is sound, the law throws as
// an engagement starts.
bool Throwing = false;

// A lead law under a name of its own, giving the table one plugin law for the spoilings to change.
struct FreshLaw : Kernel::LeadLaw
{
    static constexpr LawInfo info{0, "fresh", "Fresh", "coefficient", "tracking coefficient", "",
                                  CoefficientSlider, StartCoefficient};

    // Throws only after the law-throws spoiling has set Throwing; otherwise it starts the lanes as
    // the lead law does.
    template<typename V>
    static void start(State<V> &state, typename V::M lanes)
    {
        if (Throwing)
            throw std::runtime_error("the fresh law has no gain today");
        LeadLaw::start<V>(state, lanes);
    }
};

using K = Plugin::Kit<Plugin::Laws<FreshLaw>, Plugin::Targets<>>;

// Holds the table together with the law, target, names and slots it points into, so a spoiling can
// change any of them through the table.
struct Spoilt
{
    PluginTable table;
    LawInfo law;
    TargetInfo target;
    // Copies of the kit's built-in law names and target slots, so a spoiling changes these copies
    // and not the kit's own.
    const char *builtinLaws[2];
    Kernel::DrawSlots builtinSlots[3];
};

// Used by the long-name and long-description spoilings. As globals, their c_str pointers stay
// valid after the entry returns.
const std::string LongName(40, 'a');
const std::string LongText(2000, 'a');

// The ways to spoil a table, by the name TST_BAD_TABLE gives.
struct Spoiling
{
    const char *name;
    void (*spoil)(Spoilt &s);
};

// Each entry changes one field of a freshly built table, or, for law throws, the global flag.
const Spoiling Spoilings[] = {
        {"law count -1", [](Spoilt &s) { s.table.lawCount = -1; }},
        {"law count 100000", [](Spoilt &s) { s.table.lawCount = 100000; }},
        {"target count 257", [](Spoilt &s) { s.table.targetCount = 257; }},
        {"no laws array", [](Spoilt &s) { s.table.laws = nullptr; }},
        {"built-in name null", [](Spoilt &s) { s.builtinLaws[1] = nullptr; }},
        {"built-in names joined",
         [](Spoilt &s) { s.builtinLaws[0] = "lead,pn"; s.table.builtinLawCount = 1; }},
        {"built-in law missing", [](Spoilt &s) { s.table.builtinLawCount = 1; }},
        {"built-in slots", [](Spoilt &s) { s.builtinSlots[1].first += 1; }},
        {"kernel revision", [](Spoilt &s) { s.table.kernelRevision += 1; }},
        {"one-lane entry null", [](Spoilt &s) { s.table.oneLane.advanceTarget = nullptr; }},
        {"scalar cells null", [](Spoilt &s) { s.table.runCell[0] = nullptr; }},
        {"law name null", [](Spoilt &s) { s.law.name = nullptr; }},
        {"law name upper", [](Spoilt &s) { s.law.name = "Fresh"; }},
        {"law name colon", [](Spoilt &s) { s.law.name = "fresh:2"; }},
        {"law name long", [](Spoilt &s) { s.law.name = LongName.c_str(); }},
        {"title null", [](Spoilt &s) { s.law.title = nullptr; }},
        {"gain name null", [](Spoilt &s) { s.law.gainName = nullptr; }},
        {"gain name comma", [](Spoilt &s) { s.law.gainName = "a,b"; }},
        {"gain named captured", [](Spoilt &s) { s.law.gainName = "captured"; }},
        {"gain named turn_speed", [](Spoilt &s) { s.law.gainName = "turn_speed"; }},
        {"gain named height", [](Spoilt &s) { s.law.gainName = "height"; }},
        {"gain named noise", [](Spoilt &s) { s.law.gainName = "noise"; }},
        {"gain name dash", [](Spoilt &s) { s.law.gainName = "gain-name"; }},
        {"rate names null", [](Spoilt &s) { s.law.rateNames = nullptr; }},
        {"rate names newline", [](Spoilt &s) { s.law.rateNames = "rate_x\nrate_y"; }},
        {"rate names quote", [](Spoilt &s) { s.law.rateNames = "rate\",x"; }},
        {"rate names three", [](Spoilt &s) { s.law.rateNames = "a,b,c"; }},
        {"rate names empty second", [](Spoilt &s) { s.law.rateNames = "a,"; }},
        {"rate names twice", [](Spoilt &s) { s.law.rateNames = "los_rate,los_rate"; }},
        {"rate named tick", [](Spoilt &s) { s.law.rateNames = "los_rate,tick"; }},
        {"rate named filtered", [](Spoilt &s) { s.law.rateNames = "los_rate_filtered"; }},
        {"gain title empty", [](Spoilt &s) { s.law.gainTitle = ""; }},
        {"gain unit null", [](Spoilt &s) { s.law.gainUnit = nullptr; }},
        {"description null", [](Spoilt &s) { s.law.description = nullptr; }},
        {"title escape", [](Spoilt &s) { s.law.title = "Fresh\x1b[31m"; }},
        {"title newline", [](Spoilt &s) { s.law.title = "Fresh\nlaw"; }},
        {"title bad UTF-8", [](Spoilt &s) { s.law.title = "Fresh \xff"; }},
        {"title overlong UTF-8", [](Spoilt &s) { s.law.title = "Fresh \xc0\xaf"; }},
        {"description long", [](Spoilt &s) { s.law.description = LongText.c_str(); }},
        {"slider reversed", [](Spoilt &s) { s.law.gainScale.minimum = 300; }},
        {"divisor 0", [](Spoilt &s) { s.law.gainScale.divisor = 0; }},
        {"divisor NaN", [](Spoilt &s) { s.law.gainScale.divisor = std::nan(""); }},
        {"slider too wide", [](Spoilt &s) { s.law.gainScale.minimum = -40000; }},
        {"start between positions", [](Spoilt &s) { s.law.startGain = 0.755; }},
        {"start NaN", [](Spoilt &s) { s.law.startGain = std::nan(""); }},
        {"start huge", [](Spoilt &s) { s.law.startGain = 1e300; }},
        {"sweep off slider", [](Spoilt &s) { s.law.sweepGains = {0, 500, 10}; }},
        {"parameter count -1", [](Spoilt &s) { s.target.parameterCount = -1; }},
        {"parameter count 5", [](Spoilt &s) { s.target.parameterCount = 5; }},
        {"parameter name null", [](Spoilt &s) { s.target.parameters[0].name = nullptr; }},
        {"parameter name dash", [](Spoilt &s) { s.target.parameters[0].name = "amp-litude"; }},
        {"parameter named noise", [](Spoilt &s) { s.target.parameters[0].name = "noise"; }},
        {"parameter named seed", [](Spoilt &s) { s.target.parameters[1].name = "seed"; }},
        {"parameter unit null", [](Spoilt &s) { s.target.parameters[0].unit = nullptr; }},
        {"parameter reversed", [](Spoilt &s) { s.target.parameters[0].minimum = 60; }},
        {"parameter default outside", [](Spoilt &s) { s.target.parameters[0].defaultValue = -1; }},
        {"parameter maximum NaN", [](Spoilt &s) { s.target.parameters[0].maximum = std::nan(""); }},
        {"parameter names twice",
         [](Spoilt &s) { s.target.parameters[1].name = s.target.parameters[0].name; }},
        {"law throws", [](Spoilt &) { Throwing = true; }},
        {"target title newline", [](Spoilt &s) { s.target.title = "Bad\nweave"; }},
};

// A null or unmatched name spoils nothing. Each entry whose name matches exactly is applied.
void spoil(Spoilt &s, const char *how)
{
    for (const Spoiling &spoiling : Spoilings) {
        if (how && std::strcmp(how, spoiling.name) == 0)
            spoiling.spoil(s);
    }
}

} // namespace

// Every member of s is assigned again below before spoil runs, so each call reads TST_BAD_TABLE
// anew and only its current value shapes the table.
extern "C" __attribute__((visibility("default"))) const Pursuit::PluginTable *
interception_bench_plugin()
{
    // Static, so the returned pointer and every pointer inside the table stay valid after the
    // entry returns.
    static Spoilt s{};
    // Only the scalar cell runner is given; the other four entries are null.
    s.table = Plugin::tableOf<K>({Plugin::runCell<ScalarLanes, K>, nullptr, nullptr, nullptr,
                                  nullptr});
    s.law = K::laws[0];
    // A copy of the weave target's info, renamed, gives the parameter spoilings fields to change.
    s.target = Kernel::WeaveTarget::info;
    s.target.name = "bad-weave";
    s.builtinLaws[0] = K::builtinLaws[0];
    s.builtinLaws[1] = K::builtinLaws[1];
    // Copies exactly as many slots as builtinSlots holds, three.
    std::memcpy(s.builtinSlots, K::builtinTargetSlots.data(), sizeof s.builtinSlots);
    // Points the table at this struct's copies, so the spoilings reach what the loader reads.
    s.table.builtinLaws = s.builtinLaws;
    s.table.builtinTargetSlots = s.builtinSlots;
    s.table.laws = &s.law;
    // K lists no targets, so the table is given one here, the renamed weave copy.
    s.table.targetCount = 1;
    s.table.targets = &s.target;
    // getenv gives null when the variable is unset, and spoil then leaves the table as built.
    const char *how = std::getenv("TST_BAD_TABLE");
    spoil(s, how);
    return &s.table;
}
