#ifndef SHA256_H
#define SHA256_H

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

struct evp_md_ctx_st;

namespace Sweep {

// SHA-256 as the part files seal themselves, fed piece by piece. It runs on
// OpenSSL's digest, which uses the CPU's SHA instructions where there are
// any: several times the speed of QCryptographicHash, which a merge of many
// large parts feels.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(QByteArrayView bytes);
    // The digest of everything added, in lowercase hex; once.
    QByteArray hexResult();

    // The digest of `bytes` in lowercase hex.
    static QByteArray hex(QByteArrayView bytes);

private:
    struct Free
    {
        void operator()(evp_md_ctx_st *context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

} // namespace Sweep

#endif // SHA256_H
