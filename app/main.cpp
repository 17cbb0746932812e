#include "movingpointwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MovingPointWindow window;
    window.show();
    return app.exec();
}
