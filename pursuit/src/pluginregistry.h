#ifndef PURSUIT_PLUGINREGISTRY_H
#define PURSUIT_PLUGINREGISTRY_H

#include "pursuit/registry.h"

// The loader's way into the registry: a plugin's laws and targets go after
// those registered before, numbered on from them.
namespace Pursuit::Registry {

// Appends copies of `count` infos with their ids set; the first one's id.
int addLaws(const LawInfo *laws, int count);
int addTargets(const TargetInfo *targets, int count);

} // namespace Pursuit::Registry

#endif // PURSUIT_PLUGINREGISTRY_H
