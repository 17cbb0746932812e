#include "bytesfile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t NewFileMode = 0666; // less the umask

bool isStandardOutputFile(const struct stat &status)
{
    struct stat output;
    return !S_ISCHR(status.st_mode) && ::fstat(STDOUT_FILENO, &output) == 0
            && status.st_dev == output.st_dev && status.st_ino == output.st_ino;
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
    struct stat status;
    if (::stat(m_path.c_str(), &status) == 0)
        return openExisting(isStandardOutputFile(status));
    if (errno != ENOENT)
        return fail(errno);
    struct stat link;
    if (::lstat(m_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        m_error = "it is a symbolic link to a file that does not exist";
        return false;
    }
    return probeNewFile();
}

bool BytesFile::openExisting(bool standardOutput)
{
    if (standardOutput) {
        m_descriptor = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
        return m_descriptor >= 0 || fail(errno);
    }
    m_descriptor = ::open(m_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (m_descriptor < 0)
        return fail(errno);
    struct stat status;
    m_truncate = ::fstat(m_descriptor, &status) == 0 && S_ISREG(status.st_mode);
    return true;
}

// Creates the file and removes it again: the name is new, so nothing is lost.
bool BytesFile::probeNewFile()
{
    const int descriptor =
            ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, NewFileMode);
    if (descriptor < 0)
        return fail(errno);
    ::close(descriptor);
    ::unlink(m_path.c_str());
    return true;
}

bool BytesFile::write(const std::vector<unsigned char> &bytes)
{
    if (m_descriptor < 0) {
        m_descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC,
                              NewFileMode);
        if (m_descriptor < 0)
            return fail(errno);
    }
    const bool written = (!m_truncate || ::ftruncate(m_descriptor, 0) == 0)
            && writeAll(m_descriptor, bytes);
    const int writeError = errno;
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    if (written && closed)
        return true;
    return fail(written ? errno : writeError);
}

bool BytesFile::fail(int error)
{
    m_error = std::strerror(error);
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
