// Program entry: one window, run until it closes.

#include "FrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    vantrel::TFrmMain window;
    window.show();
    return app.exec();
}
