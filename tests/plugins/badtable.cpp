// A plugin whose table is spoilt in the one way that TST_BAD_TABLE names,
// for the loader's checks of every count, pointer, string and value it is
// given: each spoilt table must be refused before anything of it is used.
// The table is made afresh on every call of the entry.

#include "pluginkit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace Pursuit;

struct FreshLaw : Kernel::LeadLaw
{
    static constexpr LawInfo info{0, "fresh", "Fresh", "coefficient", "tracking coefficient", "",
                                  CoefficientSlider, StartCoefficient};
};

using K = Plugin::Kit<Plugin::Laws<FreshLaw>, Plugin::Targets<>>;

struct Spoilt
{
    PluginTable table;
    LawInfo law;
    TargetInfo target;
    const char *builtinLaws[2];
    Kernel::DrawSlots builtinSlots[3];
};

const std::string LongName(40, 'a');
const std::string LongText(2000, 'a');

void spoil(Spoilt &s, const std::string &how)
{
    PluginTable &t = s.table;
    LawInfo &law = s.law;
    TargetParameter &parameter = s.target.parameters[0];
    const double nan = std::nan("");
    if (how == "law count -1") t.lawCount = -1;
    else if (how == "law count 100000") t.lawCount = 100000;
    else if (how == "target count 257") t.targetCount = 257;
    else if (how == "no laws array") t.laws = nullptr;
    else if (how == "built-in name null") s.builtinLaws[1] = nullptr;
    else if (how == "built-in names joined") { s.builtinLaws[0] = "lead,pn"; t.builtinLawCount = 1; }
    else if (how == "built-in law missing") t.builtinLawCount = 1;
    else if (how == "built-in slots") s.builtinSlots[1].first += 1;
    else if (how == "kernel revision") t.kernelRevision += 1;
    else if (how == "one-lane entry null") t.oneLane.advanceTarget = nullptr;
    else if (how == "scalar cells null") t.runCell[0] = nullptr;
    else if (how == "law name null") law.name = nullptr;
    else if (how == "law name upper") law.name = "Fresh";
    else if (how == "law name colon") law.name = "fresh:2";
    else if (how == "law name long") law.name = LongName.c_str();
    else if (how == "title null") law.title = nullptr;
    else if (how == "gain name null") law.gainName = nullptr;
    else if (how == "gain name comma") law.gainName = "a,b";
    else if (how == "gain title empty") law.gainTitle = "";
    else if (how == "gain unit null") law.gainUnit = nullptr;
    else if (how == "description null") law.description = nullptr;
    else if (how == "title escape") law.title = "Fresh\x1b[31m";
    else if (how == "title newline") law.title = "Fresh\nlaw";
    else if (how == "title bad UTF-8") law.title = "Fresh \xff";
    else if (how == "title overlong UTF-8") law.title = "Fresh \xc0\xaf";
    else if (how == "description long") law.description = LongText.c_str();
    else if (how == "slider reversed") law.gainScale.minimum = 300;
    else if (how == "divisor 0") law.gainScale.divisor = 0;
    else if (how == "divisor NaN") law.gainScale.divisor = nan;
    else if (how == "slider too wide") law.gainScale.minimum = -40000;
    else if (how == "start between positions") law.startGain = 0.755;
    else if (how == "start NaN") law.startGain = nan;
    else if (how == "start huge") law.startGain = 1e300;
    else if (how == "sweep off slider") law.sweepGains = {0, 500, 10};
    else if (how == "parameter count -1") s.target.parameterCount = -1;
    else if (how == "parameter count 5") s.target.parameterCount = 5;
    else if (how == "parameter name null") parameter.name = nullptr;
    else if (how == "parameter unit null") parameter.unit = nullptr;
    else if (how == "parameter reversed") parameter.minimum = 60;
    else if (how == "parameter default outside") parameter.defaultValue = -1;
    else if (how == "parameter maximum NaN") parameter.maximum = nan;
    else if (how == "parameter names twice") s.target.parameters[1].name = parameter.name;
    else if (how == "target title newline") s.target.title = "Bad\nweave";
}

} // namespace

extern "C" __attribute__((visibility("default"))) const Pursuit::PluginTable *
interception_bench_plugin()
{
    static Spoilt s{};
    s.table = Plugin::tableOf<K>({Plugin::runCell<ScalarLanes, K>, nullptr, nullptr, nullptr,
                                  nullptr});
    s.law = K::laws[0];
    s.target = Kernel::WeaveTarget::info;
    s.target.name = "bad-weave";
    s.builtinLaws[0] = K::builtinLaws[0];
    s.builtinLaws[1] = K::builtinLaws[1];
    std::memcpy(s.builtinSlots, K::builtinTargetSlots.data(), sizeof s.builtinSlots);
    s.table.builtinLaws = s.builtinLaws;
    s.table.builtinTargetSlots = s.builtinSlots;
    s.table.laws = &s.law;
    s.table.targetCount = 1;
    s.table.targets = &s.target;
    const char *how = std::getenv("TST_BAD_TABLE");
    spoil(s, how ? how : "");
    return &s.table;
}
