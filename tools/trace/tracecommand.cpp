#include "tracecommand.h"

#include "argumenttext.h"
#include "engagementtrace.h"
#include "messagetext.h"
#include "outputfile.h"
#include "tracecsv.h"
#include "traceoptionparser.h"
#include "tracepainter.h"

#include <cerrno>
#include <cstdio>

namespace Trace {

using Sweep::ArgumentText;
using Sweep::MessageText;
using Sweep::OutputFile;

namespace {

const QString ProgramName = QStringLiteral("interception-trace");
const QString CsvOption = QStringLiteral("--output");
const QString PictureOption = QStringLiteral("--picture");

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

TraceCommand::TraceCommand() = default;

TraceCommand::~TraceCommand() = default;

int TraceCommand::run(const QStringList &arguments)
{
    TraceOptionParser parser;
    switch (parser.parse(arguments)) {
    case TraceOptionParser::Result::Help:
        return writeToStandardOutput(parser.helpText().toLocal8Bit(), QStringLiteral("the help"))
                ? Success
                : Failure;
    case TraceOptionParser::Result::Error:
        printError(parser.errorMessage() + QStringLiteral(" (see --help)"));
        return BadInput;
    case TraceOptionParser::Result::Run:
        break;
    }
    m_options = parser.options();
    if (!openOutputs())
        return BadInput;

    const EngagementTrace trace =
            EngagementTrace::record(m_options.cellJob(), m_options.engagement);
    if (!writeCsv(trace) || !writePicture(trace))
        return Failure;
    print(stderr, trace.summary() + QLatin1Char('\n'));
    return Success;
}

bool TraceCommand::paints(const QStringList &arguments)
{
    TraceOptionParser parser;
    return parser.parse(arguments) == TraceOptionParser::Result::Run
            && !parser.options().picturePath.isEmpty();
}

bool TraceCommand::openOutputs()
{
    m_csvFile.reset();
    m_pictureFile.reset();
    if (!m_options.csvPath.isEmpty()) {
        m_csvFile = locateOutput(CsvOption, m_options.csvPath);
        if (!m_csvFile)
            return false;
    }
    if (!m_options.picturePath.isEmpty()) {
        m_pictureFile = locateOutput(PictureOption, m_options.picturePath);
        if (!m_pictureFile || !pictureAwayFromCsv())
            return false;
    }
    return (!m_csvFile || openOutput(*m_csvFile, CsvOption, m_options.csvPath))
            && (!m_pictureFile
                || openOutput(*m_pictureFile, PictureOption, m_options.picturePath));
}

std::unique_ptr<OutputFile> TraceCommand::locateOutput(const QString &option, const QString &path)
{
    auto file = std::make_unique<OutputFile>(ArgumentText::encode(path));
    if (file->locate())
        return file;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file->errorString()));
    return nullptr;
}

// Whatever the names, the picture must not go where the CSV goes.
bool TraceCommand::pictureAwayFromCsv() const
{
    if (m_csvFile ? !m_pictureFile->isSameFile(*m_csvFile) : !m_pictureFile->isStandardOutput())
        return true;
    printError(QStringLiteral("%1: %2 is where the CSV goes too")
                       .arg(PictureOption, MessageText::quoted(m_options.picturePath)));
    return false;
}

bool TraceCommand::openOutput(OutputFile &file, const QString &option, const QString &path)
{
    if (file.open())
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

bool TraceCommand::writeCsv(const EngagementTrace &trace)
{
    const QByteArray csv = TraceCsv::format(trace);
    if (!m_csvFile)
        return writeToStandardOutput(csv, QStringLiteral("the CSV"));
    return commit(*m_csvFile, CsvOption, m_options.csvPath, csv);
}

bool TraceCommand::writePicture(const EngagementTrace &trace)
{
    if (!m_pictureFile)
        return true;
    const QByteArray contents = picture(trace);
    if (contents.isEmpty()) {
        printError(QStringLiteral("%1: cannot encode the picture").arg(PictureOption));
        return false;
    }
    return commit(*m_pictureFile, PictureOption, m_options.picturePath, contents);
}

QByteArray TraceCommand::picture(const EngagementTrace &trace) const
{
    const TracePainter painter(trace);
    if (m_options.pictureFormat == PictureFormat::Svg)
        return painter.svg(trace.title());
    return painter.png(trace.title());
}

// False, with one line on standard error, unless all of `bytes` got there.
bool TraceCommand::writeToStandardOutput(const QByteArray &bytes, const QString &what) const
{
    const std::size_t size = std::size_t(bytes.size());
    const bool written = std::fwrite(bytes.constData(), 1, size, stdout) == size;
    if (std::fflush(stdout) == 0 && written)
        return true;
    const int error = errno;
    printError(QStringLiteral("cannot write %1 to standard output: %2")
                       .arg(what, qt_error_string(error)));
    return false;
}

bool TraceCommand::commit(OutputFile &file, const QString &option, const QString &path,
                          const QByteArray &contents)
{
    if (file.commit(contents))
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

void TraceCommand::printError(const QString &message) const
{
    print(stderr, ProgramName + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

} // namespace Trace
