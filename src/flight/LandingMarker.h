#pragma once
// The touchdown marker on the map page.

#include "flight/LandingState.h"

#include <string>

namespace vantrel {

class IMapPage;

// The full `setTouchdownMarker({...});` text.
std::string TouchdownMarkerCall(const TTouchdownState& s);

// Sent only when the map is ready and a touchdown position is known (|lat| >= 0.000001).
void SendTouchdownMarker(const TTouchdownState& s, IMapPage* map);

} // namespace vantrel
