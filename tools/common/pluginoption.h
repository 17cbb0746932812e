#ifndef PLUGINOPTION_H
#define PLUGINOPTION_H

#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QCommandLineOption;
QT_END_NAMESPACE

// Plugins on a headless program's command line: "--plugin FILE" (or
// "--plugin=FILE"), as often as wanted, besides every plugin in the
// directories that INTERCEPTION_BENCH_PLUGIN_PATH names. They load before
// the rest of the command line is read, so that every other option knows
// their laws and targets (and --help lists them), wherever on the line
// --plugin stands.
namespace Tool::PluginOption {

// The option as the parsers accept it and the help describes it.
QCommandLineOption option();

// The files that `arguments` (which starts with the program's name) names
// with --plugin, in order, up to a lone "--".
QStringList files(const QStringList &arguments);

// Loads the plugins of the search path, then those of `arguments`. Empty
// when all of them loaded; otherwise the one line that says why one did
// not ("--plugin: /tmp/libx.so: no such file"), and nothing more is loaded.
QString load(const QStringList &arguments);

} // namespace Tool::PluginOption

#endif // PLUGINOPTION_H
