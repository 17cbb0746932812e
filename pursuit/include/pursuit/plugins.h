#ifndef PURSUIT_PLUGINS_H
#define PURSUIT_PLUGINS_H

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Laws and target motions from plugins: shared libraries built out of tree
// against the installed SDK, loaded at run time and registered after the
// built-in ones. A loaded plugin stays loaded for the life of the process, so
// every LawInfo and TargetInfo it registered stays valid.
namespace Pursuit {

// The environment variable that names absolute directories of plugins,
// separated by ':'; every "*.so" in them that is a regular file (or a link to
// one) is loaded, directory by directory, files in order of their names.
constexpr const char *PluginPathVariable = "INTERCEPTION_BENCH_PLUGIN_PATH";

// The version of the layout that plugins and the programs share
// (pursuit/src/plugintable.h); a plugin built for another is refused.
constexpr std::uint32_t PluginAbiVersion = 9;
// The revision of the kernel that a plugin carries a copy of; bump it with
// every change of the kernel's steps or draws, so that a plugin built
// against another revision is refused instead of giving other bytes.
constexpr std::uint32_t PluginKernelRevision = 6;
// The room of the window's one-lane engagement for what a law, a target, the
// seeker and the airframe remember within an approach, in bytes: the
// seeker's history takes 528 of them, a law and a target share the rest. A
// plugin's pair that needs more fails to build.
constexpr std::size_t EngagementMemorySize = 768;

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
// plugin (its bytes are read once and their ELF structure checked before the
// dynamic loader maps them, so a cut-short or damaged file is refused, not
// followed), a plugin of another ABI version, kernel revision or built-in
// laws and targets, a table or registration that fails the checks of
// registrationcheck.h (read up to bounds, so a spoilt table is refused, not
// followed), or a name that is already taken; then nothing of it is
// registered. Loading the same file again, by any of its names, does
// nothing. The origin's digest is that of the bytes that were loaded.
//
// Loading and running are kept apart: a load holds the registry alone, and
// every cell that an engine runs (runCell, runEngagement) holds a
// RegistryReadLock, so a load waits for the cells under way and no cell
// starts while a plugin is appended. The window's engagement steps on the
// thread that loads, between its ticks. Any other thread that reads the
// registry (laws(), findLaw(), ...) while another may load holds a
// RegistryReadLock too.
void loadPlugin(const std::string &path);
// Loads the plugins of the directories that PluginPathVariable names.
void loadPluginsFromEnvironment();

// The plugin that registered law or target `id`; null for a built-in one.
const PluginOrigin *lawOrigin(int id);
const PluginOrigin *targetOrigin(int id);

// Whether law `law` runs against target `target`: false for a law of one
// plugin against a target of another, or for an id that names nothing.
bool pairRuns(int law, int target);

// Shares the registry with other readers for as long as it lives; a load
// waits until none is held. Not to be taken again by a thread that holds one.
class RegistryReadLock
{
public:
    RegistryReadLock();
    ~RegistryReadLock();
    RegistryReadLock(const RegistryReadLock &) = delete;
    RegistryReadLock &operator=(const RegistryReadLock &) = delete;
};

} // namespace Pursuit

#endif // PURSUIT_PLUGINS_H
