/*
 * Runs the trace program in order: parse the options, record the engagement, open the outputs,
 * write the CSV and then the picture, and print the summary on standard error. openCommand may end
 * the run early with its own status, such as after help or an option error. A failed engagement or
 * an output that cannot be opened returns BadInput; a write that fails returns Failure. Errors go
 * out through the output set so they share its format.
 */
#include "tracecommand.h"

#include "argumenttext.h"
#include "commandopening.h"
#include "messagetext.h"
#include "outputfile.h"
#include "traceoptionparser.h"
#include "tracepainter.h"

#include "pursuit/run/tracecsv.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

namespace Trace {

using namespace Tool;

namespace {

// Shared by the constructor and the encoding error, so the message names the same option the user
// typed.
const QString PictureOption = QStringLiteral("--picture");

} // namespace

// The output set is given the program's name and the names of the CSV and picture options.
TraceCommand::TraceCommand()
    : m_outputs(QStringLiteral("interception-trace"), QStringLiteral("--output"), PictureOption)
{
}

TraceCommand::~TraceCommand() = default;

int TraceCommand::run(const QStringList &arguments)
{
    TraceOptionParser parser;
    // A value here means the command has already finished, for example after help, version or bad
    // options.
    if (const std::optional<int> status = openCommand(arguments, parser, m_outputs))
        return *status;
    // The parsed options are kept so the writers can read the formats and figures chosen.
    m_options = parser.options();

    // A plugin's law or target may throw: one line, as the sweep reports a
    // cell that failed, and nothing written.
    std::optional<EngagementTrace> recorded;
    // Any exception from the engagement, including those not derived from std::exception, becomes
    // one error line and BadInput.
    try {
        recorded.emplace(EngagementTrace::record(m_options.cellJob(), m_options.engagement));
    } catch (const std::exception &error) {
        printError(QStringLiteral("the engagement failed: %1")
                           .arg(MessageText::shown(QString::fromLocal8Bit(error.what()))));
        return BadInput;
    } catch (...) {
        printError(QStringLiteral("the engagement failed"));
        return BadInput;
    }
    const EngagementTrace &trace = *recorded;
    // The outputs are opened only after the engagement has been recorded, so a failed engagement
    // touches no file.
    if (!m_outputs.open(m_options.csvPath, m_options.picturePath))
        return BadInput;
    // Short-circuits: when the CSV cannot be written, the picture is not attempted.
    if (!writeCsv(trace) || !writePicture(trace))
        return Failure;
    CommandOutputs::print(stderr, QString::fromStdString(trace.summary()) + QLatin1Char('\n'));
    return Success;
}

bool TraceCommand::writeCsv(const EngagementTrace &trace)
{
    return m_outputs.writeText(
            QByteArray::fromStdString(Pursuit::Run::TraceCsv::format(trace, m_options.effortFigures)),
            QStringLiteral("the CSV"));
}

bool TraceCommand::writePicture(const EngagementTrace &trace)
{
    if (!m_outputs.hasPicture())
        return true;
    // An empty result is taken as a failure to encode.
    const QByteArray contents = picture(trace);
    if (contents.isEmpty()) {
        printError(QStringLiteral("%1: cannot encode the picture").arg(PictureOption));
        return false;
    }
    return m_outputs.writePicture(contents);
}

QByteArray TraceCommand::picture(const EngagementTrace &trace) const
{
    const TracePainter painter(trace);
    // The format was chosen from the path's suffix while the options were parsed.
    if (m_options.pictureFormat == PictureFormat::Svg)
        return painter.svg(QString::fromStdString(trace.title()));
    return painter.png(QString::fromStdString(trace.title()));
}

void TraceCommand::printError(const QString &message) const
{
    m_outputs.printError(message);
}

} // namespace Trace
