#include "sweepcommand.h"

#include "argumenttext.h"
#include "csvwriter.h"
#include "heatmappainter.h"
#include "messagetext.h"
#include "outputfile.h"
#include "progressreporter.h"
#include "sweepoptionparser.h"
#include "sweepresult.h"
#include "sweeprunner.h"

#include <QBuffer>

#include <cerrno>
#include <cstdio>

namespace Sweep {

namespace {

const QString ProgramName = QStringLiteral("interception-sweep");
const QString CsvOption = QStringLiteral("--output");
const QString HeatmapOption = QStringLiteral("--heatmap");

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

SweepCommand::SweepCommand(SeedSource systemSeed)
    : m_systemSeed(std::move(systemSeed))
{
}

SweepCommand::~SweepCommand() = default;

int SweepCommand::run(const QStringList &arguments)
{
    SweepOptionParser parser;
    switch (parser.parse(arguments)) {
    case SweepOptionParser::Result::Help:
        return writeToStandardOutput(parser.helpText().toLocal8Bit(), QStringLiteral("the help"))
                ? Success
                : Failure;
    case SweepOptionParser::Result::Error:
        printError(parser.errorMessage() + QStringLiteral(" (see --help)"));
        return BadInput;
    case SweepOptionParser::Result::Run:
        break;
    }
    m_options = parser.options();
    if (!openOutputs())
        return BadInput;

    const quint64 seed = m_options.seed ? *m_options.seed : m_systemSeed();
    print(stderr, QStringLiteral("%1: seed %2\n").arg(ProgramName).arg(seed));
    const SweepResult result = runSweep(seed);
    return writeCsv(result) && writeHeatmap(result) ? Success : Failure;
}

bool SweepCommand::paints(const QStringList &arguments)
{
    SweepOptionParser parser;
    return parser.parse(arguments) == SweepOptionParser::Result::Run
            && !parser.options().heatmapPath.isEmpty();
}

bool SweepCommand::openOutputs()
{
    m_csvFile.reset();
    m_heatmapFile.reset();
    if (!m_options.csvPath.isEmpty()) {
        m_csvFile = locateOutput(CsvOption, m_options.csvPath);
        if (!m_csvFile)
            return false;
    }
    if (!m_options.heatmapPath.isEmpty()) {
        m_heatmapFile = locateOutput(HeatmapOption, m_options.heatmapPath);
        if (!m_heatmapFile || !heatmapAwayFromCsv())
            return false;
    }
    return (!m_csvFile || openOutput(*m_csvFile, CsvOption, m_options.csvPath))
            && (!m_heatmapFile || openOutput(*m_heatmapFile, HeatmapOption, m_options.heatmapPath));
}

std::unique_ptr<OutputFile> SweepCommand::locateOutput(const QString &option, const QString &path)
{
    auto file = std::make_unique<OutputFile>(ArgumentText::encode(path));
    if (file->locate())
        return file;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file->errorString()));
    return nullptr;
}

// Whatever the names, the heatmap must not go where the CSV goes.
bool SweepCommand::heatmapAwayFromCsv() const
{
    if (m_csvFile ? !m_heatmapFile->isSameFile(*m_csvFile) : !m_heatmapFile->isStandardOutput())
        return true;
    printError(QStringLiteral("%1: %2 is where the CSV goes too")
                       .arg(HeatmapOption, MessageText::quoted(m_options.heatmapPath)));
    return false;
}

bool SweepCommand::openOutput(OutputFile &file, const QString &option, const QString &path)
{
    if (file.open())
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

SweepResult SweepCommand::runSweep(quint64 seed) const
{
    SweepResult result = m_options.grid(seed);
    SweepRunner runner(result.cellCount(), [&result](int index) { return result.cellJob(index); });
    runner.setThreadCount(m_options.threads);
    runner.setEngine(m_options.engine);
    const bool terminal = ProgressReporter::isTerminal(stderr);
    ProgressReporter progress(stderr, terminal);
    if (terminal) {
        runner.setProgressCallback(
                [&progress](qint64 done, qint64 total) { progress.update(done, total); });
    }
    result.setCells(runner.run());
    progress.finish();
    return result;
}

// False, with one line on standard error, unless all of `bytes` got there.
bool SweepCommand::writeToStandardOutput(const QByteArray &bytes, const QString &what) const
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

bool SweepCommand::writeCsv(const SweepResult &result)
{
    const QByteArray csv = CsvWriter::format(result);
    if (!m_csvFile)
        return writeToStandardOutput(csv, QStringLiteral("the CSV"));
    return commit(*m_csvFile, CsvOption, m_options.csvPath, csv);
}

bool SweepCommand::writeHeatmap(const SweepResult &result)
{
    if (!m_heatmapFile)
        return true;
    const QImage image = HeatmapPainter(m_options.heatmapMetric).paint(result);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        printError(QStringLiteral("cannot encode the heatmap as PNG"));
        return false;
    }
    return commit(*m_heatmapFile, HeatmapOption, m_options.heatmapPath, png);
}

bool SweepCommand::commit(OutputFile &file, const QString &option, const QString &path,
                          const QByteArray &contents)
{
    if (file.commit(contents))
        return true;
    printError(QStringLiteral("%1: cannot write %2: %3")
                       .arg(option, MessageText::quoted(path), file.errorString()));
    return false;
}

void SweepCommand::printError(const QString &message) const
{
    print(stderr, ProgramName + QStringLiteral(": ") + message + QLatin1Char('\n'));
}

} // namespace Sweep
