#ifndef PURSUIT_SHA256_H
#define PURSUIT_SHA256_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4), fed in pieces. Written out in the core so that it
// needs nothing beyond SLEEF and Random123, on every architecture: the
// plugins' digests and pursuit-digest's lines. The golden test checks it
// against coreutils' sha256sum on the same bytes.
class Sha256
{
public:
    Sha256();

    void add(const void *data, std::size_t size);
    // The digest of everything added, as 64 lower-case hexadecimal digits.
    // Call once; the object is spent afterwards.
    std::string finishHex();

private:
    void compress(const unsigned char *block);

    std::array<std::uint32_t, 8> m_state;
    unsigned char m_buffer[64] = {};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0; // bytes added
};

#endif // PURSUIT_SHA256_H
