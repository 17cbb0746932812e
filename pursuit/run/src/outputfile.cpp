#include "pursuit/run/outputfile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace Pursuit::Run {

namespace {

// Appended to a file's name, for the temporary file beside it.
constexpr std::string_view TemporarySuffix = ".XXXXXX";

// `path` with every symbolic link and every "." and ".." resolved.
std::optional<std::string> canonicalPath(const std::string &path)
{
    using Resolved = std::unique_ptr<char, decltype(&std::free)>;
    const Resolved resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// The longest file name that `directory` takes.
long nameMax(const std::string &directory)
{
    const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    return longest > 0 ? longest : 255;
}

// The temporary file being written, for the signal handler: one at a time,
// as outputs are committed one after the other.
char pendingTemporary[PATH_MAX + 1];
std::atomic<bool> temporaryPending{false};

void setPendingTemporary(const std::string &name)
{
    if (name.size() > PATH_MAX)
        return;
    std::memcpy(pendingTemporary, name.c_str(), name.size() + 1);
    temporaryPending = true;
}

extern "C" void removePendingTemporary(int signal)
{
    if (temporaryPending)
        ::unlink(pendingTemporary);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool isStandardOutputFile(const struct stat &status)
{
    struct stat output;
    return !S_ISCHR(status.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0
            && status.st_dev == output.st_dev && status.st_ino == output.st_ino;
}

} // namespace

void OutputFile::removeTemporaryOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = removePendingTemporary;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM})
        ::sigaction(signal, &action, nullptr);
}

OutputFile::OutputFile(std::string path)
    : m_path(std::move(path))
{
}

OutputFile::~OutputFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool OutputFile::locate()
{
    struct stat status;
    if (::stat(m_path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return fail(errno);
        struct stat link;
        if (::lstat(m_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return fail("it is a symbolic link to a file that does not exist");
        return locateNewFile();
    }
    m_status = status;
    m_standardOutput = isStandardOutputFile(status);
    if (writesInPlace()) {
        // As given: /dev/stdout resolves to a pipe's name, which opens nothing.
        m_target = m_path;
        return true;
    }
    const std::optional<std::string> target = canonicalPath(m_path);
    if (!target)
        return fail(errno);
    m_target = *target;
    m_nameMax = nameMax(m_target.substr(0, m_target.rfind('/') + 1));
    return true;
}

// A new file: its name in the canonical path of its directory.
bool OutputFile::locateNewFile()
{
    const std::size_t slash = m_path.rfind('/');
    const bool bare = slash == std::string::npos;
    const std::string name = bare ? m_path : m_path.substr(slash + 1);
    if (name.empty()) // a directory, and stat() found none
        return fail(ENOENT);
    const std::optional<std::string> canonical =
            canonicalPath(bare ? std::string(".") : m_path.substr(0, slash + 1));
    if (!canonical)
        return fail(errno);
    m_nameMax = nameMax(*canonical);
    if (name.size() > std::size_t(m_nameMax))
        return fail(ENAMETOOLONG);
    m_target = *canonical + (canonical->back() == '/' ? "" : "/") + name;
    return true;
}

bool OutputFile::isSameFile(const OutputFile &other) const
{
    if (m_status && other.m_status)
        return sameFile(*m_status, *other.m_status);
    return !m_status && !other.m_status && m_target == other.m_target;
}

bool OutputFile::isFile(const struct stat &status) const
{
    return m_status && sameFile(*m_status, status);
}

bool OutputFile::isFifo() const
{
    return m_status && S_ISFIFO(m_status->st_mode);
}

bool OutputFile::isStandardOutput() const
{
    return m_status && isStandardOutputFile(*m_status);
}

bool OutputFile::open()
{
    if (m_standardOutput) {
        m_descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        return m_descriptor >= 0 || fail(errno);
    }
    if (writesInPlace()) {
        m_descriptor = ::open(m_target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return m_descriptor >= 0 || fail(errno);
    }
    // A write-protected file stays, though its directory would let it be replaced.
    if (m_status && ::access(m_target.c_str(), W_OK) != 0)
        return fail(errno);
    std::string probe;
    const int descriptor = createTemporary(probe);
    if (descriptor < 0)
        return fail(errno);
    setPendingTemporary(probe);
    ::close(descriptor);
    ::unlink(probe.c_str());
    temporaryPending = false;
    return true;
}

bool OutputFile::commit(std::string_view contents)
{
    if (!writesInPlace())
        return replaceTarget(contents);
    const bool written = writeAll(m_descriptor, contents);
    const int writeError = errno;
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    if (written && closed)
        return true;
    return fail(written ? errno : writeError);
}

bool OutputFile::writesInPlace() const
{
    return m_status && (!S_ISREG(m_status->st_mode) || m_standardOutput);
}

// A new, empty file beside the target, named after it as far as the file
// system lets a name grow; -1 with errno on failure.
int OutputFile::createTemporary(std::string &name) const
{
    const std::size_t slash = m_target.rfind('/');
    const std::size_t room = std::size_t(m_nameMax) - TemporarySuffix.size();
    name = m_target.substr(0, slash + 1);
    name += m_target.substr(slash + 1, room);
    name += TemporarySuffix;
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// The contents go to disk in a temporary file, which then takes the target's
// place in one rename: a reader sees the old file or the new one, never one half-written.
bool OutputFile::replaceTarget(std::string_view contents)
{
    std::string temporary;
    const int descriptor = createTemporary(temporary);
    if (descriptor < 0)
        return fail(errno);
    setPendingTemporary(temporary);
    // The owner and group first: changing them clears set-user-ID bits, which
    // the mode then sets again. Only root may give a file away; anyone else
    // replaces a file of their own, whose owner the new file has already.
    if (m_status && (m_status->st_uid != ::geteuid() || m_status->st_gid != ::getegid()))
        (void)!::fchown(descriptor, m_status->st_uid, m_status->st_gid);
    const bool written = ::fchmod(descriptor, targetMode()) == 0
            && writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    const int closeError = errno;
    const bool renamed =
            written && closed && ::rename(temporary.c_str(), m_target.c_str()) == 0;
    const int renameError = errno;
    if (!renamed)
        ::unlink(temporary.c_str());
    temporaryPending = false;
    if (renamed)
        return true;
    return fail(!written ? writeError : !closed ? closeError : renameError);
}

// An existing file keeps its permissions; a new one gets those of any new
// file, read and write for all less the umask.
mode_t OutputFile::targetMode() const
{
    if (m_status)
        return m_status->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool OutputFile::fail(int error)
{
    return fail(std::strerror(error));
}

bool OutputFile::fail(const char *error)
{
    m_error = error;
    return false;
}

bool OutputFile::sameFile(const struct stat &one, const struct stat &other)
{
    return !S_ISCHR(one.st_mode) && one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool OutputFile::writeAll(int descriptor, std::string_view contents)
{
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            contents.remove_prefix(std::size_t(written));
    }
    return true;
}

} // namespace Pursuit::Run
