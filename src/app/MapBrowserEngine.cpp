#include "MapBrowserEngine.h"

#include "platform/Environment.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace vantrel {

bool MapUsesGpu()
{
    return GetEnv("VANTREL_MAP_GPU") == "1";
}

void PrepareMapBrowserEngine()
{
    if (RunningAsAdministrator())
        SetEnvDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (MapUsesGpu()) {
        // The map's browser shares the window's graphics context.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return;
    }
    // The view's scene drawn in software: the engine then rasterises and composites without a graphics
    // context. Nothing else in the program draws with OpenGL, so the windowing system's OpenGL binding
    // is left unloaded as well (on a machine without a graphics card it would bring a software
    // rasteriser and its compiler into the process for nothing).
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    SetEnvDefault("QT_XCB_GL_INTEGRATION", "none");
}

} // namespace vantrel
