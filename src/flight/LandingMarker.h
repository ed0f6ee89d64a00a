#pragma once
// The touchdown marker on the map page: shown once a touchdown position has been measured.

#include "flight/LandingState.h"

namespace vantrel {

// A touchdown position is known (|lat| >= 0.000001): a latitude of 0 means none was measured.
bool TouchdownMarkerKnown(const TTouchdownState& s);

} // namespace vantrel
