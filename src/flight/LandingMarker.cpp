/*
 * Decides whether the map shows a touchdown marker, treating latitude 0 as unmeasured.
 */
#include "flight/LandingMarker.h"

#include <cmath>

namespace vantrel {

bool TouchdownMarkerKnown(const TTouchdownState& s)
{
    return std::fabs(s.FLastTouchdownLat) >= 0.000001;
}

} // namespace vantrel
