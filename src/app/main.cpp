// Program entry: one window, run until it closes.

#include "FrmMain.h"

#include <QApplication>

#if defined(__linux__)
#include <cstdlib>
#include <unistd.h>
#endif

int main(int argc, char* argv[])
{
#if defined(__linux__)
    // The map's browser engine refuses to start its sandbox as root; without this the map never loads.
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
#endif
    // The map's browser shares the window's graphics context; Qt wants this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    vantrel::TFrmMain window;
    window.show();
    return app.exec();
}
