/*
 * Computes SHA-256 through Nettle: the constructor initialises a heap-held context, add feeds
 * bytes into it, finishHex takes the digest and spells it out, and hex does all three for one
 * buffer.
 */
#include "pursuit/sha256.h"

#include <nettle/sha2.h>

namespace Pursuit {

Sha256::Sha256() : m_context(std::make_unique<sha256_ctx>())
{
    sha256_init(m_context.get());
}

Sha256::~Sha256() = default;

void Sha256::add(const void *data, std::size_t size)
{
    // An empty piece is skipped, so Nettle is never called with a size of zero.
    if (size > 0)
        sha256_update(m_context.get(), size, static_cast<const std::uint8_t *>(data));
}

std::string Sha256::finishHex()
{
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(m_context.get(), SHA256_DIGEST_SIZE, digest);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        // Each byte gives two digits, high nibble first: 0x3a gives "3a".
        text += Digits[byte >> 4];
        text += Digits[byte & 0xf];
    }
    return text;
}

std::string Sha256::hex(const void *data, std::size_t size)
{
    Sha256 sha;
    sha.add(data, size);
    return sha.finishHex();
}

} // namespace Pursuit
