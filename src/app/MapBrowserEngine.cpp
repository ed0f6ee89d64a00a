#include "MapBrowserEngine.h"

#include "MapPageScheme.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>

#include <algorithm>
#include <cstdint>
#include <string>

namespace vantrel {

bool MapUsesGpu()
{
    const std::string choice = GetEnv("VANTREL_MAP_GPU");
    if (choice == "1")
        return true;
    if (choice == "0")
        return false;
    return GraphicsAcceleratorPresent();
}

void PrepareMapBrowserEngine()
{
    RegisterMapPageScheme();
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

int MapTileMemoryMb(const std::vector<TScreenPixels>& screens)
{
    constexpr int64_t kBytesPerPixel = 4;
    // The visible map with its panels, route and labels took up to about five screens' worth of tiles on
    // the demo flight; below that, whole layers go undrawn. One screen more leaves room for the map's
    // moves; every further screen only keeps tiles beyond the visible map, each one 4 bytes a pixel of
    // this process's memory as well.
    constexpr int64_t kScreens = 6;
    constexpr int64_t kMb = 1024 * 1024;
    constexpr int kFloorMb = 32;
    int64_t largest = 0;
    for (const TScreenPixels& s : screens)
        largest = std::max(largest, int64_t(std::max(s.Width, 0)) * std::max(s.Height, 0));
    const int64_t mb = (largest * kBytesPerPixel * kScreens + kMb - 1) / kMb;
    return int(std::max<int64_t>(mb, kFloorMb));
}

std::string WithEngineSwitch(const std::string& flags, std::string_view name, std::string_view value)
{
    const std::string option = "--" + std::string(name);
    for (size_t at = flags.find(option); at != std::string::npos; at = flags.find(option, at + 1)) {
        const size_t end = at + option.size();
        const bool starts = at == 0 || flags[at - 1] == ' ';
        const bool ends = end == flags.size() || flags[end] == '=' || flags[end] == ' ';
        if (starts && ends)
            return flags;
    }
    std::string out = flags;
    if (!out.empty())
        out += ' ';
    out += option;
    out += '=';
    out += value;
    return out;
}

void LimitMapTileMemory()
{
    // Drawn through the graphics card, the tiles are the card's textures, not this process's memory.
    if (MapUsesGpu())
        return;
    std::vector<TScreenPixels> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize size = screen->size() * screen->devicePixelRatio();
        screens.push_back({size.width(), size.height()});
    }
    constexpr const char* kFlags = "QTWEBENGINE_CHROMIUM_FLAGS";
    const std::string flags =
        WithEngineSwitch(GetEnv(kFlags), "force-gpu-mem-available-mb", std::to_string(MapTileMemoryMb(screens)));
    qputenv(kFlags, QByteArray::fromStdString(flags));
}

} // namespace vantrel
