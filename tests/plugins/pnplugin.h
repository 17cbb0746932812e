#ifndef PNPLUGIN_H
#define PNPLUGIN_H

#include "laws/pnlaw.h"

namespace Pursuit::Kernel {

// Proportional navigation from its own header under another name: as a
// plugin it must give the built-in law's bytes on every engine.
struct PnPlugin : ProportionalNavigation
{
    static constexpr LawInfo info{0,
                                  "pn-plugin",
                                  "Proportional navigation (plugin)",
                                  ProportionalNavigation::info.gainName,
                                  ProportionalNavigation::info.gainTitle,
                                  ProportionalNavigation::info.gainUnit,
                                  ProportionalNavigation::info.gainScale,
                                  ProportionalNavigation::info.startGain};
};

} // namespace Pursuit::Kernel

#endif // PNPLUGIN_H
