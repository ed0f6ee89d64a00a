#pragma once
// How the map's browser engine starts, decided before the application object exists (Qt reads these
// settings once, when the application and the engine start).

namespace vantrel {

// The sandbox off when running as root (the engine refuses it there), and, on a machine without a
// graphics card, the map drawn by the engine's own software path: that keeps the graphics driver's
// software rasteriser and its compiler out of the program's process; the map's canvas and tiles need
// nothing more.
void PrepareMapBrowserEngine();

// Whether the map is drawn through the graphics card: when the machine has one, unless
// VANTREL_MAP_GPU=0; VANTREL_MAP_GPU=1 forces it.
bool MapUsesGpu();

} // namespace vantrel
