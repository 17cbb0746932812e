#ifndef TRACEOPTIONPARSER_H
#define TRACEOPTIONPARSER_H

#include "commandopening.h"
#include "grid.h"
#include "traceoptions.h"

#include <QCommandLineParser>
#include <QStringList>

namespace Trace {

// Reads the trace's command line. Every rejected input gives one line that
// names the option and the bad value; nothing is printed here and nothing
// exits, so the caller decides what to do with help and errors.
class TraceOptionParser
{
public:
    using Result = Tool::ParseResult;

    // The last engagement a sweep's cell can hold.
    static constexpr quint32 MaxEngagement = Tool::MaxEngagementsPerCell - 1;

    TraceOptionParser();

    // `arguments` starts with the program's name, as argv does.
    Result parse(const QStringList &arguments);

    const TraceOptions &options() const { return m_options; }
    // One line, without the program's name, e.g. "--seed: missing; ...".
    const QString &errorMessage() const { return m_error; }
    // The full --help text.
    QString helpText() const;

private:
    bool readOptions();
    bool readMatchup();
    bool readGain(const QCommandLineOption &option, Tool::GridAxis &gain);
    bool readStart();
    bool readParameters();
    bool readSeed();
    bool readEngagement();
    bool readOutputs();
    bool readPicture();
    bool fail(const QCommandLineOption &option, const QString &message);

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_law;
    QCommandLineOption m_target;
    QCommandLineOption m_coefficient;
    QCommandLineOption m_gain;
    QCommandLineOption m_turnSpeed;
    QCommandLineOption m_seed;
    QCommandLineOption m_start;
    QCommandLineOption m_estimate;
    QCommandLineOption m_engagement;
    QCommandLineOption m_parameter;
    QCommandLineOption m_output;
    QCommandLineOption m_figures;
    QCommandLineOption m_picture;
    QCommandLineOption m_plugin;
    TraceOptions m_options;
    QString m_error;
};

} // namespace Trace

#endif // TRACEOPTIONPARSER_H
