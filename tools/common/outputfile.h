#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include "pursuit/run/outputfile.h"

#include <QByteArray>
#include <QString>

namespace Tool {

// The run layer's output file (Pursuit::Run::OutputFile: written whole or in
// place, a dangling symbolic link refused) in Qt's types: the path's bytes
// and the contents as QByteArray, the reason of a failure as QString.
class OutputFile : public Pursuit::Run::OutputFile
{
public:
    explicit OutputFile(const QByteArray &path);

    // Writes all of `contents` and completes the file.
    bool commit(const QByteArray &contents);
    // Why the last call failed, e.g. "Permission denied".
    QString errorString() const;
};

} // namespace Tool

#endif // OUTPUTFILE_H
