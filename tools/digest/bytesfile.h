#ifndef BYTESFILE_H
#define BYTESFILE_H

#include <string>
#include <vector>

// The file that --bytes names: made sure of before the run, so that a path
// that cannot be written stops the program before any work, and written
// once the run is over. An existing file is written in place: a regular one
// from its start, cut to the new length; a device or FIFO as it comes (a
// FIFO waits for its reader); the file standard output goes to at its
// current offset, as a redirection would. A new file is made only at the end.
class BytesFile
{
public:
    explicit BytesFile(std::string path);
    ~BytesFile();
    BytesFile(const BytesFile &) = delete;
    BytesFile &operator=(const BytesFile &) = delete;

    // Opens an existing file for writing, changing nothing in it, or makes
    // sure its directory takes a new file of that name.
    bool open();
    // Writes all of `bytes` and closes the file.
    bool write(const std::vector<unsigned char> &bytes);

    // Why the last call failed, e.g. "Permission denied".
    const std::string &errorString() const { return m_error; }

private:
    bool openExisting(bool standardOutput);
    bool probeNewFile();
    bool fail(int error);

    static bool writeAll(int descriptor, const std::vector<unsigned char> &bytes);

    std::string m_path;
    int m_descriptor = -1;
    bool m_truncate = false; // a regular file of its own, written from its start
    std::string m_error;
};

#endif // BYTESFILE_H
