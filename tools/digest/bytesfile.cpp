#include "bytesfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char TemporarySuffix[] = ".XXXXXX";

bool isStandardOutputFile(const struct stat &status)
{
    struct stat output;
    return !S_ISCHR(status.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0
            && status.st_dev == output.st_dev && status.st_ino == output.st_ino;
}

// `path` with every symbolic link and every "." and ".." resolved; empty
// with errno on failure.
std::string canonicalPath(const std::string &path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

} // namespace

BytesFile::BytesFile(std::string path) : m_path(std::move(path)) {}

BytesFile::~BytesFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool BytesFile::open()
{
    if (!locate())
        return false;
    if (m_exists && isStandardOutputFile(m_status)) {
        m_descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        return m_descriptor >= 0 || fail(errno);
    }
    if (m_exists && !S_ISREG(m_status.st_mode)) {
        m_descriptor = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        return m_descriptor >= 0 || fail(errno);
    }
    // A write-protected file stays, though its directory would let it be replaced.
    if (m_exists && ::access(m_target.c_str(), W_OK) != 0)
        return fail(errno);
    std::string probe;
    const int descriptor = createTemporary(probe);
    if (descriptor < 0)
        return fail(errno);
    ::close(descriptor);
    ::unlink(probe.c_str());
    return true;
}

// What the path names: an existing file, or a new name in an existing directory.
bool BytesFile::locate()
{
    if (::stat(m_path.c_str(), &m_status) == 0) {
        m_exists = true;
        m_target = canonicalPath(m_path);
        return !m_target.empty() || fail(errno);
    }
    if (errno != ENOENT)
        return fail(errno);
    struct stat link;
    if (::lstat(m_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return fail("it is a symbolic link to a file that does not exist");
    const std::size_t slash = m_path.rfind('/');
    const std::string name = slash == std::string::npos ? m_path : m_path.substr(slash + 1);
    if (name.empty())
        return fail(ENOENT);
    const std::string directory =
            canonicalPath(slash == std::string::npos ? "." : m_path.substr(0, slash + 1));
    if (directory.empty())
        return fail(errno);
    m_target = directory + (directory.back() == '/' ? "" : "/") + name;
    return true;
}

bool BytesFile::write(const std::vector<unsigned char> &bytes)
{
    if (m_descriptor < 0)
        return replaceTarget(bytes);
    const bool written = writeAll(m_descriptor, bytes);
    const int writeError = errno;
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    if (written && closed)
        return true;
    return fail(written ? errno : writeError);
}

// A new, empty file beside the target, named after it as far as the file
// system lets a name grow; -1 with errno on failure.
int BytesFile::createTemporary(std::string &name) const
{
    const std::size_t slash = m_target.rfind('/');
    const std::string directory = m_target.substr(0, slash + 1);
    const long longest = ::pathconf(directory.c_str(), _PC_NAME_MAX);
    const std::size_t room = std::size_t(longest > 0 ? longest : 255) - (sizeof TemporarySuffix - 1);
    name = directory + m_target.substr(slash + 1, room) + TemporarySuffix;
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// The bytes go to disk in a temporary file, which then takes the target's
// place in one rename: a reader sees the old file or the new one.
bool BytesFile::replaceTarget(const std::vector<unsigned char> &bytes)
{
    std::string temporary;
    const int descriptor = createTemporary(temporary);
    if (descriptor < 0)
        return fail(errno);
    // The owner and group first: changing them clears set-user-ID bits,
    // which the mode then sets again.
    if (m_exists && (m_status.st_uid != ::geteuid() || m_status.st_gid != ::getegid()))
        (void)!::fchown(descriptor, m_status.st_uid, m_status.st_gid);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = m_exists ? m_status.st_mode & 07777 : 0666 & ~mask;
    const bool written = ::fchmod(descriptor, mode) == 0 && writeAll(descriptor, bytes)
            && ::fsync(descriptor) == 0;
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    const int closeError = errno;
    const bool renamed = written && closed && ::rename(temporary.c_str(), m_target.c_str()) == 0;
    const int renameError = errno;
    if (renamed)
        return true;
    ::unlink(temporary.c_str());
    return fail(!written ? writeError : !closed ? closeError : renameError);
}

bool BytesFile::fail(int error)
{
    return fail(std::strerror(error));
}

bool BytesFile::fail(const char *error)
{
    m_error = error;
    return false;
}

bool BytesFile::writeAll(int descriptor, const std::vector<unsigned char> &bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            done += std::size_t(written);
    }
    return true;
}
