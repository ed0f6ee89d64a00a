#pragma once
// How the map's browser engine starts, decided before the application object exists (Qt reads these
// settings once, when the application and the engine start).

namespace vantrel {

// The sandbox off when running as root (the engine refuses it there), and the map drawn by the
// engine's own software path unless VANTREL_MAP_GPU=1 asks for the graphics card. The software path
// keeps the graphics driver (and its software rasteriser on a machine without one) out of the
// program's process; the map's canvas and tiles need nothing more.
void PrepareMapBrowserEngine();

// Whether the map is drawn through the graphics card (VANTREL_MAP_GPU=1).
bool MapUsesGpu();

} // namespace vantrel
