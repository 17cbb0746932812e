// A plugin whose second law takes a built-in law's name: loading it must
// register neither law.

#include "pluginkit.h"

namespace Pursuit::Kernel {

struct FreshLaw : LeadLaw
{
    static constexpr LawInfo info{0, "fresh", "Fresh", "coefficient", "tracking coefficient", "",
                                  CoefficientSlider, StartCoefficient};
};

struct LeadAgain : LeadLaw
{
};

} // namespace Pursuit::Kernel

INTERCEPTION_BENCH_PLUGIN(
        Pursuit::Plugin::Laws<Pursuit::Kernel::FreshLaw, Pursuit::Kernel::LeadAgain>,
        Pursuit::Plugin::Targets<>)
