/*
 * Finds the plugin files named on the raw command line and loads them after the plugins of the
 * environment's search path. files only collects names, in both the separate and the "=" form.
 * load runs the environment's plugins first, then each named file, and stops at the first failure,
 * so no plugin after a failing one is loaded. Each error becomes one line that begins with its
 * source: the variable's name or --plugin.
 */
#include "pluginoption.h"

#include "argumenttext.h"

#include "pursuit/plugins.h"

#include <QCommandLineOption>

namespace Tool::PluginOption {

namespace {

const QString Name = QStringLiteral("plugin");
const QString LongForm = QStringLiteral("--plugin");

// A loader's message on one line, whatever the file's name holds.
QString oneLine(const char *text)
{
    // simplified() turns newlines and runs of whitespace into single spaces and trims the ends, so
    // a message that spans lines prints as one.
    return QString::fromLocal8Bit(text).simplified();
}

} // namespace

QCommandLineOption option()
{
    return QCommandLineOption(
            Name,
            QStringLiteral("Load the laws and targets of this plugin (a shared library built "
                           "against the bench's SDK) besides the built-in ones; may be given "
                           "more than once. The plugins in the directories that %1 names "
                           "(separated by ':') load too.")
                    .arg(QLatin1String(Pursuit::PluginPathVariable)),
            QStringLiteral("file"));
}

QStringList files(const QStringList &arguments)
{
    QStringList named;
    const QString withValue = LongForm + QLatin1Char('=');
    // Index 0 is the program's name and is never taken for an option.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            break;
        // The separate form takes the next argument whatever it holds, and ++i keeps that value
        // from being read as an option; a --plugin that ends the line names nothing and is
        // skipped.
        if (argument == LongForm && i + 1 < arguments.size())
            named.append(arguments.at(++i));
        else if (argument.startsWith(withValue))
            named.append(argument.mid(withValue.size()));
    }
    return named;
}

QString load(const QStringList &arguments)
{
    try {
        Pursuit::loadPluginsFromEnvironment();
    } catch (const Pursuit::PluginError &error) {
        return QLatin1String(Pursuit::PluginPathVariable) + QStringLiteral(": ")
                + oneLine(error.what());
    }
    for (const QString &file : files(arguments)) {
        // "--plugin=" yields an empty name, which is refused here rather than handed to the
        // loader.
        if (file.isEmpty())
            return LongForm + QStringLiteral(": empty file name");
        try {
            Pursuit::loadPlugin(ArgumentText::encode(file).toStdString());
        } catch (const Pursuit::PluginError &error) {
            return LongForm + QStringLiteral(": ") + oneLine(error.what());
        }
    }
    return QString();
}

} // namespace Tool::PluginOption
