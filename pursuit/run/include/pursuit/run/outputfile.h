#ifndef PURSUIT_RUN_OUTPUTFILE_H
#define PURSUIT_RUN_OUTPUTFILE_H

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace Pursuit::Run {

// A file that one output of a program goes to, named by the bytes of its
// path as the user gave them.
//
// A regular file, or a new one, is written whole or not at all: into a
// temporary file beside it that replaces it only once complete, through
// symbolic links, keeping its permissions, owner and group. Anything else
// that exists (a device, a FIFO, the pipe behind /dev/stdout) is written in
// place and never replaced, and so is whatever standard output is (a regular
// file too, named /dev/stdout or otherwise): it gets the contents at its
// current offset, as a redirection would. A symbolic link to nothing is
// refused: replacing the link would lose it, following it would write
// where the user may not have meant to.
//
// locate() and open() come before the work, so that a path that cannot be
// written stops the program before anything ran; commit() writes at the end.
class OutputFile
{
public:
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Finds what the path names, changing nothing: an existing file, or a new
    // name that the file system takes in an existing directory.
    bool locate();
    // Whether this output and `other` go to one file. A character device
    // takes any number of writers: both may go to /dev/null.
    bool isSameFile(const OutputFile &other) const;
    // Whether this output goes where standard output goes.
    bool isStandardOutput() const;
    // Whether this output is the existing file of `status`.
    bool isFile(const struct stat &status) const;
    // Whether the path names an existing FIFO, which open() waits on until
    // a reader opens it.
    bool isFifo() const;

    // Opens a device or FIFO (a FIFO waits for its reader), or makes sure the
    // directory takes a new file.
    bool open();
    // Writes all of `contents` and completes the file.
    bool commit(std::string_view contents);

    // From now on, SIGINT and SIGTERM remove the temporary file of a
    // replacement under way before the program ends as the signal ends it.
    static void removeTemporaryOnSignals();

    // Why the last call failed, e.g. "Permission denied".
    const std::string &errorString() const { return m_error; }

private:
    bool writesInPlace() const;
    bool locateNewFile();
    int createTemporary(std::string &name) const;
    bool replaceTarget(std::string_view contents);
    mode_t targetMode() const;
    bool fail(int error);
    bool fail(const char *error);

    static bool sameFile(const struct stat &one, const struct stat &other);
    static bool writeAll(int descriptor, std::string_view contents);

    std::string m_path;
    std::string m_target;                // where it goes, symbolic links followed
    std::optional<struct stat> m_status; // of the target, when it exists
    long m_nameMax = 255;                // the longest name in the target's directory
    int m_descriptor = -1;               // of a device or FIFO, once open
    bool m_standardOutput = false;       // a name of the file standard output writes to
    std::string m_error;
};

} // namespace Pursuit::Run

#endif // PURSUIT_RUN_OUTPUTFILE_H
