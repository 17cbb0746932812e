#ifndef PURSUIT_SHA256_H
#define PURSUIT_SHA256_H

#include <cstddef>
#include <memory>
#include <string>

struct sha256_ctx;

namespace Pursuit {

// SHA-256, fed in pieces: the plugins' digests, pursuit-digest's lines and
// the part files' checksums. It runs on nettle, which uses the CPU's SHA
// instructions where there are any (a merge of many large parts feels the
// speed) and which every Debian system already has (apt's TLS needs it).
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(const void *data, std::size_t size);
    // The digest of everything added, as 64 lower-case hexadecimal digits.
    // Call once; the object is spent afterwards.
    std::string finishHex();

    // The digest of `size` bytes at `data`, in lower-case hex.
    static std::string hex(const void *data, std::size_t size);

private:
    std::unique_ptr<sha256_ctx> m_context;
};

} // namespace Pursuit

#endif // PURSUIT_SHA256_H
