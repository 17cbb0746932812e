#include "outputfile.h"

#include <string>
#include <string_view>

namespace Tool {

OutputFile::OutputFile(const QByteArray &path)
    : Pursuit::Run::OutputFile(std::string(path.constData(), std::size_t(path.size())))
{
}

bool OutputFile::commit(const QByteArray &contents)
{
    return Pursuit::Run::OutputFile::commit(
            std::string_view(contents.constData(), std::size_t(contents.size())));
}

QString OutputFile::errorString() const
{
    // The system's words for an error are in the locale's encoding.
    const std::string &error = Pursuit::Run::OutputFile::errorString();
    return QString::fromLocal8Bit(error.data(), qsizetype(error.size()));
}

} // namespace Tool
