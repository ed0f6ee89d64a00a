#pragma once
// The sidebar's 64 x 64 icons, drawn in code so the build needs no image files.

#include <QPixmap>

namespace vantrel {

// A plug with its cable: connect to / disconnect from the simulator.
QPixmap ConnectIcon();

} // namespace vantrel
