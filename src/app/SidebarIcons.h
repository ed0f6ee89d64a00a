#pragma once
// The sidebar's 64 x 64 icons, drawn in code in one line style so the build needs no image files.

#include "companion/ShellActions.h"

#include <QPixmap>

namespace vantrel {

// A plug with its cable: connect to / disconnect from the simulator.
QPixmap ConnectIcon();
// The icon of a sidebar button.
QPixmap SidebarIcon(ESidebarAction action);

} // namespace vantrel
