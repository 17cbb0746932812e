// The one-lane entries of the built-in laws and targets: the same code a
// plugin instantiates for its own (lanesteps.h).

#include "lanesteps.h"
#include "pluginroute.h"

namespace Pursuit {

const Plugin::OneLane BuiltinOneLane = Plugin::OneLaneSteps<Plugin::BuiltinPairs>::entry();

} // namespace Pursuit
