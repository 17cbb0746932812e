/*
 * Turns argument vectors, which start with the program's name, into the run layer's settings. It
 * decodes each byte string to text and hands it to the command-line tools' own parsers, so the
 * module takes what those programs take and reports their messages. A parse error, or a request
 * for help or the version, becomes std::invalid_argument.
 */
#include "cellarguments.h"

#include "runlock.h"

#include "argumenttext.h"
#include "pluginoption.h"
#include "sweepoptionparser.h"
#include "traceoptionparser.h"

#include <QStringList>

#include <stdexcept>

namespace Binding::CellArguments {

namespace {

QStringList textOf(const std::vector<std::string> &arguments)
{
    QStringList text;
    for (const std::string &argument : arguments)
        text.append(Tool::ArgumentText::decode(QByteArray::fromStdString(argument)));
    return text;
}

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

// Help and version have no place here: the keyword arguments never ask for them.
template<typename Parser>
void parseOrRefuse(Parser &parser, const QStringList &arguments)
{
    switch (parser.parse(arguments)) {
    case Parser::Result::Run:
        return;
    case Parser::Result::Error:
        // refuse never returns, so the Error case does not fall through into Help.
        refuse(parser.errorMessage());
    case Parser::Result::Help:
    case Parser::Result::Version:
        break;
    }
    refuse(QStringLiteral("asks for the help or the version, which the module does not print"));
}

} // namespace

void loadPlugins(const std::vector<std::string> &arguments)
{
    std::vector<std::string> files;
    for (const QString &file : Tool::PluginOption::files(textOf(arguments)))
        files.push_back(Tool::ArgumentText::encode(file).toStdString());
    // "plugins" is the same call registrybinding.cpp makes with "path".
    Binding::loadPlugins(files, "plugins");
}

Trace::TraceOptions traceOptions(const std::vector<std::string> &arguments)
{
    Trace::TraceOptionParser parser;
    parseOrRefuse(parser, textOf(arguments));
    return parser.options();
}

RunSettings runSettings(const std::vector<std::string> &arguments)
{
    Sweep::SweepOptionParser parser;
    parseOrRefuse(parser, textOf(arguments));
    const Sweep::SweepOptions &options = parser.options();
    // Only the three fields RunSettings holds are kept; the parser's other sweep options are
    // dropped.
    return {options.engagements, options.engine, options.threads};
}

} // namespace Binding::CellArguments
