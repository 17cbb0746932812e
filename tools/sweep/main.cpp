#include "sweepcommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    SweepCommand command;
    if (SweepCommand::paints(arguments)) {
        // Fonts need the GUI application; the heatmap is painted into an
        // image, so no display is ever needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return command.run(arguments);
    }
    QCoreApplication app(argc, argv);
    return command.run(arguments);
}
