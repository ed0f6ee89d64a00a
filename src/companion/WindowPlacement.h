#pragma once
// Where the main window opens: the stored geometry as it stands when it lies inside one of the available
// screen areas; otherwise moved (and shrunk when it does not fit) into the screen that holds most of it,
// so that a geometry saved on a screen since removed never opens the window out of reach.

#include "companion/ShellView.h"

#include <vector>

namespace vantrel {

struct TScreenArea {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// screens: the available areas, the primary first. Without any screen the geometry is kept.
TWindowGeometry PlaceOnScreens(const TWindowGeometry& wanted, const std::vector<TScreenArea>& screens);

} // namespace vantrel
