#include "pursuit/plugins.h"

namespace Pursuit {

void loadPlugin(const std::string &path)
{
    throw PluginError(path + ": plugins are not supported by this build yet");
}

void loadPluginsFromEnvironment()
{
}

const PluginOrigin *lawOrigin(int)
{
    return nullptr;
}

const PluginOrigin *targetOrigin(int)
{
    return nullptr;
}

} // namespace Pursuit
