#ifndef COMMANDOPENING_H
#define COMMANDOPENING_H

#include "commandoutputs.h"
#include "exitstatus.h"
#include "pluginoption.h"

#include <QString>
#include <QStringList>

#include <optional>

QT_BEGIN_NAMESPACE
class QCommandLineOption;
class QCommandLineParser;
QT_END_NAMESPACE

// How every headless program starts: the plugins loaded, the command line
// read, and --help, --version and a rejected input answered, all alike.
namespace Tool {

// What a program's command line asks for.
enum class ParseResult { Run, Help, Version, Error };

// The first steps of a parser's parse(), the same for every program: the
// command line as QCommandLineParser takes it (its refusal, "unknown option
// '--speed'", goes to `error`), then --help, then --version. None when the
// program's own options are to be read next.
std::optional<ParseResult> parseCommonOptions(QCommandLineParser &parser,
                                              const QStringList &arguments,
                                              const QCommandLineOption &help,
                                              const QCommandLineOption &version, QString &error);

// The opening of a program's run: the plugins of the search path and of
// --plugin loaded (every option, and --help, then knows their laws and
// targets), `arguments` read by `parser`, help and the version written to
// standard output and a rejected input printed as one line on standard
// error through `outputs`. The exit status where that is all the program
// does; none when it is to run with parser.options().
template<typename Parser>
std::optional<int> openCommand(const QStringList &arguments, Parser &parser,
                               const CommandOutputs &outputs)
{
    const QString pluginProblem = PluginOption::load(arguments);
    if (!pluginProblem.isEmpty()) {
        outputs.printError(pluginProblem);
        return BadInput;
    }
    switch (parser.parse(arguments)) {
    case ParseResult::Help:
        return outputs.writeToStandardOutput(parser.helpText().toLocal8Bit(),
                                             QStringLiteral("the help"))
                ? Success
                : Failure;
    case ParseResult::Version:
        return outputs.printVersion() ? Success : Failure;
    case ParseResult::Error:
        outputs.printError(parser.errorMessage() + QStringLiteral(" (see --help)"));
        return BadInput;
    case ParseResult::Run:
        break;
    }
    return std::nullopt;
}

} // namespace Tool

#endif // COMMANDOPENING_H
