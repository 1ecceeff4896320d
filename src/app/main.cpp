#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The pictures are compiled into the app library, which the linker would otherwise drop.
    Q_INIT_RESOURCE(res);

    QApplication application(argc, argv);
    MainWindow window;
    window.show();
    return application.exec();
}
