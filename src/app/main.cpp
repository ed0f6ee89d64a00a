// Program entry: one window, run until it closes.

#include "FrmMain.h"
#include "platform/Environment.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The map's browser engine refuses to start its sandbox as root; without this the map never loads.
    if (vantrel::RunningAsAdministrator())
        vantrel::SetEnvDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The map's browser shares the window's graphics context; Qt wants this before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    vantrel::TFrmMain window;
    window.show();
    return app.exec();
}
