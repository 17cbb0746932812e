#include "sha256.h"

#include <openssl/evp.h>

#include <cstdlib>

namespace Sweep {

namespace {

// A digest that cannot start or take data means a broken libcrypto: no part
// could be sealed or read, and no result would be right.
void require(int result)
{
    if (result != 1)
        std::abort();
}

} // namespace

void Sha256::Free::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    require(m_context != nullptr);
    require(EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::addData(QByteArrayView bytes)
{
    if (!bytes.isEmpty())
        require(EVP_DigestUpdate(m_context.get(), bytes.data(), std::size_t(bytes.size())));
}

QByteArray Sha256::hexResult()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    require(EVP_DigestFinal_ex(m_context.get(), digest, &size));
    return QByteArray(reinterpret_cast<const char *>(digest), qsizetype(size)).toHex();
}

QByteArray Sha256::hex(QByteArrayView bytes)
{
    Sha256 sha;
    sha.addData(bytes);
    return sha.hexResult();
}

} // namespace Sweep
