#ifndef TRACECOMMAND_H
#define TRACECOMMAND_H

#include "traceoptions.h"

#include <QStringList>

#include <memory>

namespace Sweep {
class OutputFile;
}

namespace Trace {

class EngagementTrace;

// The interception-trace program: reads the command line, replays the
// engagement, writes its CSV and picture and prints its summary. Output
// files are located and opened before the engagement runs, so that a path
// that cannot be written is reported at once, and committed only when complete.
class TraceCommand
{
public:
    enum ExitStatus { Success = 0, Failure = 1, BadInput = 2 };

    TraceCommand();
    ~TraceCommand();

    // `arguments` starts with the program's name. Painting the picture needs
    // a QGuiApplication.
    int run(const QStringList &arguments);
    // Whether these arguments ask for a picture, so that run() will paint.
    static bool paints(const QStringList &arguments);

private:
    bool openOutputs();
    std::unique_ptr<Sweep::OutputFile> locateOutput(const QString &option, const QString &path);
    bool pictureAwayFromCsv() const;
    bool openOutput(Sweep::OutputFile &file, const QString &option, const QString &path);
    bool writeCsv(const EngagementTrace &trace);
    bool writePicture(const EngagementTrace &trace);
    QByteArray picture(const EngagementTrace &trace) const;
    bool writeToStandardOutput(const QByteArray &bytes, const QString &what) const;
    bool commit(Sweep::OutputFile &file, const QString &option, const QString &path,
                const QByteArray &contents);
    void printError(const QString &message) const;

    TraceOptions m_options;
    std::unique_ptr<Sweep::OutputFile> m_csvFile;     // none: standard output
    std::unique_ptr<Sweep::OutputFile> m_pictureFile; // none: no picture
};

} // namespace Trace

#endif // TRACECOMMAND_H
