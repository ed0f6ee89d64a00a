#include "MapBrowserEngine.h"

#include "platform/Environment.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <filesystem>
#include <string>

namespace vantrel {

namespace {

// A graphics card the program may draw with shows as a render node of the kernel's display driver.
bool MachineHasRenderNode()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

} // namespace

bool MapUsesGpu()
{
    const std::string choice = GetEnv("VANTREL_MAP_GPU");
    if (choice == "1")
        return true;
    if (choice == "0")
        return false;
    return MachineHasRenderNode();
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
