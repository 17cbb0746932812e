#ifndef PURSUIT_PLUGINS_H
#define PURSUIT_PLUGINS_H

#include <cstdint>
#include <stdexcept>
#include <string>

// Laws and target motions from plugins: shared libraries built out of tree
// against the installed SDK, loaded at run time and registered after the
// built-in ones. A loaded plugin stays loaded for the life of the process, so
// every LawInfo and TargetInfo it registered stays valid.
namespace Pursuit {

// The environment variable that names directories of plugins, separated by
// ':'; every "*.so" in them is loaded, directory by directory, files in order
// of their names.
constexpr const char *PluginPathVariable = "INTERCEPTION_BENCH_PLUGIN_PATH";

// The version of the layout that plugins and the programs share
// (pursuit/src/plugintable.h); a plugin built for another is refused.
constexpr std::uint32_t PluginAbiVersion = 1;

// Why a plugin could not be loaded, in one line that names the file.
class PluginError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where a plugin's law or target came from.
struct PluginOrigin
{
    std::string file;   // the plugin's path, absolute
    std::string digest; // SHA-256 of the file's bytes, 64 lowercase hex digits
};

// Loads the plugin at `path` and registers its laws and targets after those
// registered before. Throws PluginError for a missing file, a file that is no
// plugin, a plugin of another ABI version, or a name that is already taken;
// then nothing of it is registered. Loading the same file again does nothing.
void loadPlugin(const std::string &path);
// Loads the plugins of the directories that PluginPathVariable names.
void loadPluginsFromEnvironment();

// The plugin that registered law or target `id`; null for a built-in one.
const PluginOrigin *lawOrigin(int id);
const PluginOrigin *targetOrigin(int id);

} // namespace Pursuit

#endif // PURSUIT_PLUGINS_H
