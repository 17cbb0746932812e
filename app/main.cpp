#include "movingpointwindow.h"
#include "workbench.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MovingPointWindow window;
    Workbench workbench(window);
    window.show();
    return app.exec();
}
