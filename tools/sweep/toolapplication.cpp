#include "toolapplication.h"

#include "argumenttext.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace Sweep {

namespace {

QtMessageHandler defaultHandler = nullptr;

// Starting the GUI application without a desktop session makes Qt warn about
// the session's runtime folder, which the tools never use: that line would
// only hide the tool's own output on standard error.
void withoutSessionWarnings(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (defaultHandler)
        defaultHandler(type, context, message);
}

} // namespace

int ToolApplication::exec(int argc, char *argv[], const Paints &paints, const Run &run)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(ArgumentText::decode(QByteArray(argv[i])));

    if (paints(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(withoutSessionWarnings);
        QGuiApplication app(argc, argv);
        qInstallMessageHandler(defaultHandler);
        return run(arguments);
    }
    QCoreApplication app(argc, argv);
    return run(arguments);
}

} // namespace Sweep
