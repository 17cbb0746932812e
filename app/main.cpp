#include "movingpointwindow.h"
#include "workbench.h"

#include <QApplication>

#include <csignal>

int main(int argc, char *argv[])
{
    // A reader of the capture lines that goes away (`| head -1`) must not end
    // the window: a write to its pipe then fails with EPIPE instead, which
    // leaves std::cout failed, and no more lines are written.
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    MovingPointWindow window;
    Workbench workbench(window);
    window.show();
    return app.exec();
}
