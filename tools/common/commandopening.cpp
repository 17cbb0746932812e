/*
 * Runs the first steps that every program's option parser shares. A failed parse becomes
 * ParseResult::Error with the parser's own message in `error`; otherwise --help is answered, then
 * --version.
 */
#include "commandopening.h"

#include "optiontext.h"

#include <QCommandLineParser>

namespace Tool {

std::optional<ParseResult> parseCommonOptions(QCommandLineParser &parser,
                                              const QStringList &arguments,
                                              const QCommandLineOption &help,
                                              const QCommandLineOption &version, QString &error)
{
    if (!parser.parse(arguments)) {
        error = OptionText::parseError(parser);
        return ParseResult::Error;
    }
    // Help is checked before version, so a command line with both gets the help.
    if (parser.isSet(help))
        return ParseResult::Help;
    if (parser.isSet(version))
        return ParseResult::Version;
    return std::nullopt;
}

} // namespace Tool
