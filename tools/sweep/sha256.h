#ifndef SHA256_H
#define SHA256_H

#include <QByteArray>
#include <QByteArrayView>

#include <nettle/sha2.h>

namespace Sweep {

// SHA-256 as the part files seal themselves, fed piece by piece. It runs on
// nettle, which uses the CPU's SHA instructions where there are any (several
// times the speed of QCryptographicHash, which a merge of many large parts
// feels) and which every Debian system already has (apt's TLS needs it).
class Sha256
{
public:
    Sha256();

    void addData(QByteArrayView bytes);
    // The digest of everything added, in lowercase hex; once.
    QByteArray hexResult();

    // The digest of `bytes` in lowercase hex.
    static QByteArray hex(QByteArrayView bytes);

private:
    sha256_ctx m_context;
};

} // namespace Sweep

#endif // SHA256_H
