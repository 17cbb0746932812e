/*
 * Wraps nettle's SHA-256 context: the constructor initialises it, addData feeds bytes in pieces,
 * hexResult finishes the digest as lowercase hex, and hex does all three for one buffer.
 */
#include "sha256.h"

namespace Sweep {

Sha256::Sha256()
{
    sha256_init(&m_context);
}

void Sha256::addData(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        sha256_update(&m_context, std::size_t(bytes.size()),
                      reinterpret_cast<const quint8 *>(bytes.data()));
}

QByteArray Sha256::hexResult()
{
    quint8 digest[SHA256_DIGEST_SIZE];
    sha256_digest(&m_context, SHA256_DIGEST_SIZE, digest);
    return QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_SIZE).toHex();
}

QByteArray Sha256::hex(QByteArrayView bytes)
{
    Sha256 sha;
    sha.addData(bytes);
    return sha.hexResult();
}

} // namespace Sweep
