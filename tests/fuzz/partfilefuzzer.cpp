// libFuzzer target for the part files that --merge reads from a shared file
// system. Each input is read twice: as it is (the seal must hold against
// anything), and sealed with a fresh checksum, so that the fuzzer reaches
// every line of the reader. A part that reads is written out again and read
// back, which must give the same bytes, and its CSV is formatted.

#include "csvwriter.h"
#include "partfile.h"

#include <QCryptographicHash>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QByteArray &bytes)
{
    const Tool::Checked<Sweep::PartFile::Part> read = Sweep::PartFile::read(bytes);
    const Sweep::PartFile::Part *part = read ? &*read : nullptr;
    if (!part)
        return;
    const QByteArray version = part->run.split('\n').value(2).mid(8); // "version X"
    const Sweep::Comparison result = part->result();
    const QByteArray written = Sweep::PartFile::write(result, part->shard, version);
    const Tool::Checked<Sweep::PartFile::Part> again = Sweep::PartFile::read(written);
    const Sweep::PartFile::Part *reread = again ? &*again : nullptr;
    if (!reread || Sweep::PartFile::write(reread->result(), reread->shard, version) != written)
        std::abort(); // what the program writes, it must read back unchanged
    if (result.isComparison())
        Sweep::CsvWriter::format(result);
    else
        Sweep::CsvWriter::format(result.sections().front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    check(input);
    const QByteArray sealed = input + "sha256 "
            + QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex() + '\n';
    check(sealed);
    return 0;
}
