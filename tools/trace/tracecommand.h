#ifndef TRACECOMMAND_H
#define TRACECOMMAND_H

#include "commandoutputs.h"
#include "exitstatus.h"
#include "traceoptions.h"

#include <QStringList>

namespace Pursuit::Run {
class EngagementTrace;
}

namespace Trace {

using Pursuit::Run::EngagementTrace;

// The interception-trace program: reads the command line, replays the
// engagement, writes its CSV and picture and prints its summary. Output
// files are located and opened before the engagement runs, so that a path
// that cannot be written is reported at once, and committed only when complete.
class TraceCommand
{
public:
    TraceCommand();
    ~TraceCommand();

    // `arguments` starts with the program's name.
    int run(const QStringList &arguments);

private:
    bool writeCsv(const EngagementTrace &trace);
    bool writePicture(const EngagementTrace &trace);
    QByteArray picture(const EngagementTrace &trace) const;
    void printError(const QString &message) const;

    TraceOptions m_options;
    Tool::CommandOutputs m_outputs; // the CSV and the picture
};

} // namespace Trace

#endif // TRACECOMMAND_H
