#ifndef BYTESFILE_H
#define BYTESFILE_H

#include <string>
#include <vector>

#include <sys/stat.h>

// The file that --bytes names: made sure of before the run, so that a path
// that cannot be written stops the program before any work, and written
// once the run is over. As the Qt programs write their outputs: a regular
// file, or a new one, whole or not at all, through a temporary file beside
// it (symbolic links followed) that takes its place once complete, keeping
// its permissions, owner and group; a device or FIFO in place (a FIFO waits
// for its reader); the file standard output goes to in place at its
// current offset, as a redirection would.
class BytesFile
{
public:
    explicit BytesFile(std::string path);
    ~BytesFile();
    BytesFile(const BytesFile &) = delete;
    BytesFile &operator=(const BytesFile &) = delete;

    // Opens a device, FIFO or standard output's file, or makes sure the
    // directory takes the temporary file of a replacement; changes nothing.
    bool open();
    // Writes all of `bytes` and completes the file.
    bool write(const std::vector<unsigned char> &bytes);

    // Why the last call failed, e.g. "Permission denied".
    const std::string &errorString() const { return m_error; }

private:
    bool locate();
    int createTemporary(std::string &name) const;
    bool replaceTarget(const std::vector<unsigned char> &bytes);
    bool fail(int error);
    bool fail(const char *error);

    static bool writeAll(int descriptor, const std::vector<unsigned char> &bytes);

    std::string m_path;
    std::string m_target;   // where a replacement goes, symbolic links followed
    struct stat m_status{}; // of the target, when it exists
    bool m_exists = false;
    int m_descriptor = -1;  // written in place, once open
    std::string m_error;
};

#endif // BYTESFILE_H
