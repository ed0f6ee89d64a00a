#pragma once
// How the map's browser engine starts, decided before the application object exists (Qt reads these
// settings once, when the application and the engine start).

#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// The sandbox off when running as root (the engine refuses it there), and, on a machine without a
// graphics card, the map drawn by the engine's own software path: that keeps the graphics driver's
// software rasteriser and its compiler out of the program's process; the map's canvas and tiles need
// nothing more.
void PrepareMapBrowserEngine();

// The page's tile memory when the map is drawn in software, set before the engine starts (once the screens
// are known): room for the raster tiles of six full screens of the largest screen. The engine's own
// budget (hundreds of MB) lets the page keep tiles far around the visible map, each one shared with this
// process as well; with this budget the visible map stays whole and tiles beyond it are drawn when the
// map moves there. A budget already given in QTWEBENGINE_CHROMIUM_FLAGS is left as it is.
void LimitMapTileMemory();

// Screen sizes in device pixels.
struct TScreenPixels {
    int Width = 0;
    int Height = 0;
};
// The tile budget in MB for these screens (never below 32 MB).
int MapTileMemoryMb(const std::vector<TScreenPixels>& screens);
// The engine's switches with --name=value added, unless they already give --name.
std::string WithEngineSwitch(const std::string& flags, std::string_view name, std::string_view value);

// Whether the map is drawn through the graphics card: when the machine has one, unless
// VANTREL_MAP_GPU=0; VANTREL_MAP_GPU=1 forces it.
bool MapUsesGpu();

} // namespace vantrel
