#include "argumenttext.h"
#include "tracecommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

QtMessageHandler defaultHandler = nullptr;

// Starting the GUI application without a desktop session makes Qt warn about
// the session's runtime folder, which the tool never uses: that line would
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

int main(int argc, char *argv[])
{
    // Taken before the application sees argv; file names keep their bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(Sweep::ArgumentText::decode(QByteArray(argv[i])));

    Trace::TraceCommand command;
    if (Trace::TraceCommand::paints(arguments)) {
        // Fonts need the GUI application; the picture is painted into an
        // image or an SVG document, so no display is ever needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(withoutSessionWarnings);
        QGuiApplication app(argc, argv);
        qInstallMessageHandler(defaultHandler);
        return command.run(arguments);
    }
    QCoreApplication app(argc, argv);
    return command.run(arguments);
}
