#ifndef NEARPLUGIN_H
#define NEARPLUGIN_H

#include "../../examples/plugin/deviatedpursuit.h"

namespace Pursuit::Kernel {

// The example's deviated pursuit with near_range at 300 by default, not 0:
// a run that leaves the parameter unset must fly it at 300, so a caller that
// hands the law zeros in place of its defaults shows in the outcomes.
struct NearDeviatedPursuit : DeviatedPursuit
{
    static constexpr LawInfo info{0,
                                  "deviated-near",
                                  "Deviated pursuit (near)",
                                  DeviatedPursuit::info.gainName,
                                  DeviatedPursuit::info.gainTitle,
                                  DeviatedPursuit::info.gainUnit,
                                  DeviatedPursuit::info.gainScale,
                                  DeviatedPursuit::info.startGain,
                                  DeviatedPursuit::info.description,
                                  {0, 0, 0},
                                  "",
                                  1,
                                  {{"near_range", 300.0, 0.0, 2000.0, false, "scene units",
                                    "within this distance of P, X flies straight at it"}}};
};

} // namespace Pursuit::Kernel

#endif // NEARPLUGIN_H
