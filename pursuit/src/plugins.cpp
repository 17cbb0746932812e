#include "pursuit/plugins.h"

#include "elfcheck.h"
#include "pluginregistry.h"
#include "pluginroute.h"
#include "plugintable.h"
#include "registrationcheck.h"
#include "pursuit/sha256.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <vector>

namespace Pursuit {

namespace {

namespace fs = std::filesystem;

struct LoadedPlugin
{
    PluginOrigin origin;
    dev_t device = 0;
    ino_t inode = 0;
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

// Loads take it alone; the cells that read the registry share it (plugins.h).
std::shared_mutex &registryMutex()
{
    static std::shared_mutex mutex;
    return mutex;
}

// Far beyond any plugin: a larger file is not read into memory to be checked.
constexpr off_t MaxPluginFileSize = off_t(256) << 20;

// A plugin's file, opened once. Its bytes are read whole from the
// descriptor, checked (elfcheck.h) and hashed, and the dynamic loader maps
// the same open file through /proc/self/fd: what was checked and hashed is
// what runs, even when another file is renamed over the path meanwhile.
// Where /proc is not mounted the loader opens the path, and the file it
// found must be the one that was read.
class PluginFile
{
public:
    explicit PluginFile(const std::string &file)
        : m_file(file)
    {
        // Not blocking: a FIFO put at the path since it was looked at is refused below.
        m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (m_fd < 0)
            fail(std::string("cannot read it (") + std::strerror(errno) + ")");
        if (::fstat(m_fd, &m_status) != 0)
            fail(std::string("cannot read it (") + std::strerror(errno) + ")");
        if (!S_ISREG(m_status.st_mode))
            fail("not a plugin: not a regular file");
        if (m_status.st_size > MaxPluginFileSize)
            fail("not a plugin: larger than " + std::to_string(MaxPluginFileSize >> 20) + " MiB");
    }
    ~PluginFile()
    {
        if (m_fd >= 0 && !m_kept)
            ::close(m_fd);
    }
    PluginFile(const PluginFile &) = delete;
    PluginFile &operator=(const PluginFile &) = delete;

    dev_t device() const { return m_status.st_dev; }
    ino_t inode() const { return m_status.st_ino; }

    // Reads the file to its end, refuses it unless it is a shared library
    // of this machine whose structure the loader can follow safely, and
    // returns the SHA-256 of its bytes.
    std::string checkedDigest()
    {
        std::vector<unsigned char> bytes(std::size_t(m_status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(m_fd, bytes.data() + done, bytes.size() - done,
                                        off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(std::string("cannot read it (") + std::strerror(errno) + ")");
            if (got == 0)
                fail("it changed while it was read");
            done += std::size_t(got);
        }
        unsigned char more;
        if (::pread(m_fd, &more, 1, off_t(done)) != 0)
            fail("it changed while it was read");
        const std::string fault = elfFault(bytes.data(), bytes.size(), PluginEntrySymbol);
        if (!fault.empty())
            fail("not a plugin: " + fault);
        Pursuit::Sha256 sha;
        sha.add(bytes.data(), bytes.size());
        return sha.finishHex();
    }

    // The name under which the loader opens this very file.
    std::string loaderPath() const
    {
        const std::string viaFd = "/proc/self/fd/" + std::to_string(m_fd);
        struct stat status;
        if (::stat(viaFd.c_str(), &status) == 0 && status.st_dev == m_status.st_dev
            && status.st_ino == m_status.st_ino)
            return viaFd;
        return m_file;
    }

    // After the load: refuses a file that was written to, or replaced at the
    // path the loader opened, since it was read.
    void checkUnchanged(const std::string &loaded) const
    {
        struct stat now;
        struct stat atPath;
        if (::fstat(m_fd, &now) != 0 || ::stat(loaded.c_str(), &atPath) != 0
            || atPath.st_dev != m_status.st_dev || atPath.st_ino != m_status.st_ino
            || now.st_size != m_status.st_size || now.st_mtim.tv_sec != m_status.st_mtim.tv_sec
            || now.st_mtim.tv_nsec != m_status.st_mtim.tv_nsec)
            fail("it changed while it was loaded");
    }

    // Once the loader has opened the library through the descriptor, the
    // descriptor stays open for the life of the process: the loader knows
    // the library by that name, and a later plugin must never be given it.
    void keep() { m_kept = true; }

    [[noreturn]] void fail(const std::string &why) const { throw PluginError(m_file + ": " + why); }

private:
    std::string m_file;
    int m_fd = -1;
    struct stat m_status = {};
    bool m_kept = false;
};

// The names joined by commas, for a message only: names are compared one by one.
std::string commaList(const char *const *names, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(names[i]);
    return text;
}

template<typename Info>
std::vector<const char *> builtinNames(const std::deque<Info> &all, int count)
{
    std::vector<const char *> names;
    for (int i = 0; i < count; ++i)
        names.push_back(all[std::size_t(i)].name);
    return names;
}

// Whether the plugin's `count` names are `own`, one by one.
bool sameNames(const char *const *names, int count, const std::vector<const char *> &own)
{
    if (std::size_t(count) != own.size())
        return false;
    for (int i = 0; i < count; ++i) {
        if (!Check::sameText(names[i], own[std::size_t(i)]))
            return false;
    }
    return true;
}

template<int... Ids>
std::vector<Kernel::DrawSlots> builtinSlots(std::integer_sequence<int, Ids...>)
{
    return {Kernel::TargetById<Ids>::type::Slots...};
}

// A plugin of a shared library: the table its entry returns. The library
// stays open on success only.
class OpenedPlugin
{
public:
    // Opens the library of `source`, which messages name `file`.
    OpenedPlugin(const std::string &file, PluginFile &source)
        : m_file(file)
    {
        const std::string loaderPath = source.loaderPath();
        m_handle.reset(dlopen(loaderPath.c_str(), RTLD_NOW | RTLD_LOCAL));
        if (!m_handle) {
            const char *why = dlerror();
            fail("not a plugin: it cannot be loaded as a shared library ("
                 + oneLine(why ? why : "unknown error") + ")");
        }
        source.keep();
        source.checkUnchanged(loaderPath);
        void *entry = dlsym(m_handle.get(), PluginEntrySymbol);
        if (!entry)
            fail(std::string("not a plugin: it exports no ") + PluginEntrySymbol + "()");
        m_table = reinterpret_cast<const PluginTable *(*)()>(entry)();
        if (!m_table)
            fail(std::string("not a plugin: its ") + PluginEntrySymbol + "() returns nothing");
    }

    const PluginTable &table() const { return *m_table; }
    // Keeps the library loaded for the life of the process.
    void keep() { m_handle.release(); }

    [[noreturn]] void fail(const std::string &why)
    {
        throw PluginError(m_file + ": " + why);
    }

private:
    struct Close
    {
        void operator()(void *handle) const { dlclose(handle); }
    };

    std::string m_file;
    std::unique_ptr<void, Close> m_handle;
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
    if (table.kernelRevision != PluginKernelRevision) {
        plugin.fail("built against kernel revision " + std::to_string(table.kernelRevision)
                    + ", this program's is " + std::to_string(PluginKernelRevision)
                    + ": rebuild it against this program's SDK");
    }
}

// A list of the table: a count from 0 to MaxPluginEntries, an array when above 0.
void checkList(OpenedPlugin &plugin, int count, const void *array, const char *what)
{
    if (count < 0 || count > MaxPluginEntries) {
        plugin.fail("its table counts " + std::to_string(count) + " " + what + ", not 0 to "
                    + std::to_string(MaxPluginEntries));
    }
    if (count > 0 && !array)
        plugin.fail(std::string("its table has no array of its ") + what);
}

void checkNameList(OpenedPlugin &plugin, const char *const *names, int count, const char *what)
{
    for (int i = 0; i < count; ++i) {
        if (const char *fault = Check::nameFault(names[i]))
            plugin.fail(std::string("its ") + what + " " + std::to_string(i + 1) + " " + fault);
    }
}

// Every count, array, entry and built-in name, before any of them is followed.
void checkShape(OpenedPlugin &plugin)
{
    const PluginTable &table = plugin.table();
    checkList(plugin, table.builtinLawCount, table.builtinLaws, "built-in laws");
    checkList(plugin, table.builtinTargetCount, table.builtinTargets, "built-in targets");
    checkList(plugin, table.builtinTargetCount, table.builtinTargetSlots,
              "built-in targets' draws");
    checkList(plugin, table.lawCount, table.laws, "laws");
    checkList(plugin, table.targetCount, table.targets, "targets");
    checkNameList(plugin, table.builtinLaws, table.builtinLawCount, "built-in law");
    checkNameList(plugin, table.builtinTargets, table.builtinTargetCount, "built-in target");
    const Plugin::OneLane &oneLane = table.oneLane;
    if (!oneLane.runEngagement || !oneLane.startApproach || !oneLane.advanceTarget
        || !oneLane.advanceInterceptor)
        plugin.fail("its table lacks a one-lane entry");
    if (!table.runCell[int(Engine::Scalar)])
        plugin.fail("its table lacks the scalar engine's cell entry");
}

void checkBuiltins(OpenedPlugin &plugin)
{
    const PluginTable &table = plugin.table();
    const std::vector<const char *> ownLaws = builtinNames(Pursuit::laws(), Kernel::LawCount);
    const std::vector<const char *> ownTargets =
            builtinNames(Pursuit::targets(), Kernel::TargetCount);
    if (!sameNames(table.builtinLaws, table.builtinLawCount, ownLaws)
        || !sameNames(table.builtinTargets, table.builtinTargetCount, ownTargets)) {
        plugin.fail("built against the built-in laws "
                    + commaList(table.builtinLaws, table.builtinLawCount) + " and targets "
                    + commaList(table.builtinTargets, table.builtinTargetCount)
                    + ", this program's are " + commaList(ownLaws.data(), Kernel::LawCount)
                    + " and " + commaList(ownTargets.data(), Kernel::TargetCount)
                    + ": rebuild it against this program's SDK");
    }
    const std::vector<Kernel::DrawSlots> slots =
            builtinSlots(std::make_integer_sequence<int, Kernel::TargetCount>());
    for (int i = 0; i < table.builtinTargetCount; ++i) {
        const Kernel::DrawSlots &theirs = table.builtinTargetSlots[i];
        const Kernel::DrawSlots &ours = slots[std::size_t(i)];
        if (theirs.first != ours.first || theirs.count != ours.count
            || Kernel::slotsOverlap(theirs, Kernel::SeekerSlots)) {
            plugin.fail(std::string("built against other draws of the built-in target ")
                        + ownTargets[std::size_t(i)] + ": rebuild it against this program's SDK");
        }
    }
}

// How a message calls the index-th entry: by its name once that is valid.
std::string entryLabel(const char *kind, int index, const char *name)
{
    if (Check::nameFault(name))
        return std::string(kind) + " " + std::to_string(index + 1);
    return std::string(kind) + " \"" + name + "\"";
}

void checkEntries(OpenedPlugin &plugin)
{
    const PluginTable &table = plugin.table();
    for (int i = 0; i < table.lawCount; ++i) {
        if (const char *fault = Check::lawFault(table.laws[i]))
            plugin.fail("its " + entryLabel("law", i, table.laws[i].name) + " " + fault);
    }
    for (int i = 0; i < table.targetCount; ++i) {
        if (const char *fault = Check::targetFault(table.targets[i]))
            plugin.fail("its " + entryLabel("target", i, table.targets[i].name) + " " + fault);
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
    const std::unique_lock<std::shared_mutex> lock(registryMutex());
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
    PluginFile opened(file);
    // Another name of a loaded file (a hard link) is that plugin again.
    for (const LoadedPlugin &plugin : loadedPlugins()) {
        if (plugin.device == opened.device() && plugin.inode == opened.inode())
            return;
    }
    const std::string digest = opened.checkedDigest();
    OpenedPlugin library(file, opened);
    checkVersion(library);
    checkShape(library);
    checkBuiltins(library);
    checkEntries(library);
    checkNames(library);
    const PluginTable &table = library.table();
    LoadedPlugin loaded{{file, digest}, opened.device(), opened.inode(), &table, 0, 0};
    loaded.firstLaw = Registry::addLaws(table.laws, table.lawCount);
    loaded.firstTarget = Registry::addTargets(table.targets, table.targetCount);
    loadedPlugins().push_back(loaded);
    library.keep();
}

RegistryReadLock::RegistryReadLock()
{
    registryMutex().lock_shared();
}

RegistryReadLock::~RegistryReadLock()
{
    registryMutex().unlock_shared();
}

namespace {

[[noreturn]] void directoryFailed(const std::string &directory, const std::error_code &error)
{
    throw PluginError(directory + ": cannot read the plugin directory (" + error.message() + ")");
}

// The "*.so" of `directory` that are regular files (or links to them), in
// order of their names; a link to nothing is refused.
std::vector<fs::path> pluginFiles(const std::string &directory)
{
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error)
        directoryFailed(directory, error);
    std::vector<fs::path> files;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error)
            directoryFailed(directory, error);
        const fs::directory_entry &entry = *entries;
        if (entry.path().extension() != ".so")
            continue;
        std::error_code statusError;
        const fs::file_status status = fs::status(entry.path(), statusError);
        if (status.type() == fs::file_type::not_found && fs::is_symlink(entry.symlink_status()))
            throw PluginError(entry.path().string()
                              + ": not a plugin: a symbolic link to nothing");
        if (fs::is_regular_file(status))
            files.push_back(entry.path());
    }
    if (error)
        directoryFailed(directory, error);
    std::sort(files.begin(), files.end(),
              [](const fs::path &a, const fs::path &b) { return a.filename() < b.filename(); });
    return files;
}

} // namespace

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
        if (!fs::path(directory).is_absolute())
            throw PluginError(directory + ": a plugin directory must be an absolute path ("
                              + PluginPathVariable + ")");
        std::error_code error;
        if (!fs::is_directory(directory, error)) {
            if (error && error != std::errc::no_such_file_or_directory)
                directoryFailed(directory, error);
            throw PluginError(directory + ": no such plugin directory (" + PluginPathVariable
                              + ")");
        }
        for (const fs::path &file : pluginFiles(directory))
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

bool pairRuns(int law, int target)
{
    if (!lawInfo(law) || !targetInfo(target))
        return false;
    const LoadedPlugin *ofLaw = lawOwner(law);
    const LoadedPlugin *ofTarget = targetOwner(target);
    return !ofLaw || !ofTarget || ofLaw == ofTarget;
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
