#include "pursuit/plugins.h"

#include "pluginregistry.h"
#include "pluginroute.h"
#include "plugintable.h"
#include "sha256.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace Pursuit {

namespace {

namespace fs = std::filesystem;

struct LoadedPlugin
{
    PluginOrigin origin;
    const PluginTable *table = nullptr;
    int firstLaw = 0;
    int firstTarget = 0;

    bool hasLaw(int id) const { return id >= firstLaw && id < firstLaw + table->lawCount; }
    bool hasTarget(int id) const
    {
        return id >= firstTarget && id < firstTarget + table->targetCount;
    }
};

// Never shrinks: the origins handed out stay valid.
std::deque<LoadedPlugin> &loadedPlugins()
{
    static std::deque<LoadedPlugin> loaded;
    return loaded;
}

const LoadedPlugin *lawOwner(int id)
{
    for (const LoadedPlugin &plugin : loadedPlugins()) {
        if (plugin.hasLaw(id))
            return &plugin;
    }
    return nullptr;
}

const LoadedPlugin *targetOwner(int id)
{
    for (const LoadedPlugin &plugin : loadedPlugins()) {
        if (plugin.hasTarget(id))
            return &plugin;
    }
    return nullptr;
}

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string fileDigest(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    Sha256 sha;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        sha.add(buffer, std::size_t(in.gcount()));
    return sha.finishHex();
}

std::string commaList(const char *const *names, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(names[i]);
    return text;
}

template<typename Info>
std::string builtinNames(const std::deque<Info> &all, int count)
{
    std::vector<const char *> names;
    for (int i = 0; i < count; ++i)
        names.push_back(all[std::size_t(i)].name);
    return commaList(names.data(), count);
}

// A plugin of a shared library: the table its entry returns. The library
// stays open on success only.
class OpenedPlugin
{
public:
    explicit OpenedPlugin(const std::string &file)
        : m_file(file)
    {
        m_handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            const char *why = dlerror();
            fail("not a plugin: it cannot be loaded as a shared library ("
                 + oneLine(why ? why : "unknown error") + ")");
        }
        void *entry = dlsym(m_handle, PluginEntrySymbol);
        if (!entry)
            fail(std::string("not a plugin: it exports no ") + PluginEntrySymbol + "()");
        m_table = reinterpret_cast<const PluginTable *(*)()>(entry)();
        if (!m_table)
            fail(std::string("not a plugin: its ") + PluginEntrySymbol + "() returns nothing");
    }
    ~OpenedPlugin()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    OpenedPlugin(const OpenedPlugin &) = delete;
    OpenedPlugin &operator=(const OpenedPlugin &) = delete;

    const PluginTable &table() const { return *m_table; }
    // Keeps the library loaded for the life of the process.
    void keep() { m_handle = nullptr; }

    [[noreturn]] void fail(const std::string &why)
    {
        throw PluginError(m_file + ": " + why);
    }

private:
    std::string m_file;
    void *m_handle = nullptr;
    const PluginTable *m_table = nullptr;
};

void checkVersion(OpenedPlugin &plugin)
{
    const PluginTable &table = plugin.table();
    if (table.abiVersion != PluginAbiVersion) {
        plugin.fail("built for plugin ABI version " + std::to_string(table.abiVersion)
                    + ", this program's is " + std::to_string(PluginAbiVersion)
                    + ": rebuild it against this program's SDK");
    }
    const std::string laws = commaList(table.builtinLaws, table.builtinLawCount);
    const std::string targets = commaList(table.builtinTargets, table.builtinTargetCount);
    const std::string ownLaws = builtinNames(Pursuit::laws(), Kernel::LawCount);
    const std::string ownTargets = builtinNames(Pursuit::targets(), Kernel::TargetCount);
    if (laws != ownLaws || targets != ownTargets) {
        plugin.fail("built against the built-in laws " + laws + " and targets " + targets
                    + ", this program's are " + ownLaws + " and " + ownTargets
                    + ": rebuild it against this program's SDK");
    }
}

// Who has a name already: "a built-in law", "a law of plugin FILE", "another law of it".
template<typename Info, typename Origin>
std::string nameTaken(const std::deque<Info> &registered, const Info *own, int index,
                      const char *kind, Origin &&originOf)
{
    const std::string_view name = own[index].name;
    for (const Info &info : registered) {
        if (name != info.name)
            continue;
        const PluginOrigin *origin = originOf(info.id);
        return origin ? std::string("a ") + kind + " of plugin " + origin->file
                      : std::string("a built-in ") + kind;
    }
    for (int other = 0; other < index; ++other) {
        if (name == own[other].name)
            return std::string("another ") + kind + " of it";
    }
    return {};
}

void checkNames(OpenedPlugin &plugin)
{
    const PluginTable &table = plugin.table();
    for (int i = 0; i < table.lawCount; ++i) {
        const std::string taken = nameTaken(Pursuit::laws(), table.laws, i, "law", lawOrigin);
        if (!taken.empty())
            plugin.fail("its law \"" + std::string(table.laws[i].name) + "\" has the name of "
                        + taken);
    }
    for (int i = 0; i < table.targetCount; ++i) {
        const std::string taken =
                nameTaken(Pursuit::targets(), table.targets, i, "target", targetOrigin);
        if (!taken.empty())
            plugin.fail("its target \"" + std::string(table.targets[i].name)
                        + "\" has the name of " + taken);
        const int count = table.targets[i].parameterCount;
        if (count < 0 || count > MaxTargetParameters)
            plugin.fail("its target \"" + std::string(table.targets[i].name) + "\" has "
                        + std::to_string(count) + " parameters, more than "
                        + std::to_string(MaxTargetParameters));
    }
}

// The id that the plugin knows for `id`: the built-in ones are the same,
// its own are numbered on from the built-in ones.
int localId(int id, int builtinCount, int first)
{
    return id < builtinCount ? id : builtinCount + (id - first);
}

} // namespace

void loadPlugin(const std::string &path)
{
    std::error_code error;
    if (!fs::exists(path, error))
        throw PluginError(path + ": no such file");
    const std::string file = fs::canonical(path, error).string();
    if (error || !fs::is_regular_file(file, error))
        throw PluginError(path + ": not a plugin: not a regular file");
    for (const LoadedPlugin &plugin : loadedPlugins()) {
        if (plugin.origin.file == file)
            return;
    }
    OpenedPlugin opened(file);
    checkVersion(opened);
    checkNames(opened);
    const PluginTable &table = opened.table();
    LoadedPlugin loaded{{file, fileDigest(file)}, &table, 0, 0};
    loaded.firstLaw = Registry::addLaws(table.laws, table.lawCount);
    loaded.firstTarget = Registry::addTargets(table.targets, table.targetCount);
    loadedPlugins().push_back(loaded);
    opened.keep();
}

void loadPluginsFromEnvironment()
{
    const char *value = std::getenv(PluginPathVariable);
    if (!value)
        return;
    const std::string path = value;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string directory = path.substr(start, end - start);
        start = end + 1;
        if (directory.empty())
            continue;
        std::error_code error;
        if (!fs::is_directory(directory, error))
            throw PluginError(directory + ": no such plugin directory (" + PluginPathVariable
                              + ")");
        std::vector<fs::path> files;
        for (const fs::directory_entry &entry : fs::directory_iterator(directory, error)) {
            if (entry.path().extension() == ".so")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end(),
                  [](const fs::path &a, const fs::path &b) { return a.filename() < b.filename(); });
        for (const fs::path &file : files)
            loadPlugin(file.string());
    }
}

const PluginOrigin *lawOrigin(int id)
{
    const LoadedPlugin *owner = lawOwner(id);
    return owner ? &owner->origin : nullptr;
}

const PluginOrigin *targetOrigin(int id)
{
    const LoadedPlugin *owner = targetOwner(id);
    return owner ? &owner->origin : nullptr;
}

const Plugin::OneLane &PluginRoute::oneLane() const
{
    return table ? table->oneLane : BuiltinOneLane;
}

PluginRoute routeOf(int law, int target)
{
    const LawInfo *lawEntry = lawInfo(law);
    const TargetInfo *targetEntry = targetInfo(target);
    if (!lawEntry || !targetEntry)
        throw std::invalid_argument("no such law or target motion");
    const LoadedPlugin *ofLaw = lawOwner(law);
    const LoadedPlugin *ofTarget = targetOwner(target);
    if (!ofLaw && !ofTarget)
        return {nullptr, nullptr, law, target};
    if (ofLaw && ofTarget && ofLaw != ofTarget) {
        throw std::invalid_argument(
                "law \"" + std::string(lawEntry->name) + "\" of plugin " + ofLaw->origin.file
                + " cannot run against target \"" + targetEntry->name + "\" of plugin "
                + ofTarget->origin.file
                + ": a plugin's law runs against the built-in targets and its plugin's own");
    }
    const LoadedPlugin &plugin = ofLaw ? *ofLaw : *ofTarget;
    return {plugin.table, &plugin.origin, localId(law, Kernel::LawCount, plugin.firstLaw),
            localId(target, Kernel::TargetCount, plugin.firstTarget)};
}

} // namespace Pursuit
