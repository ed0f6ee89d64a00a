#pragma once
// The owner of the route held (the route stage). The flight tracking reads the route through a const
// view and asks the owner for the changes a flight brings, so that the route has one writer.

#include "records/RouteCache.h"

namespace vantrel {

class IRouteOwner {
public:
    virtual ~IRouteOwner() = default;
    // The route as a flight record completed it, taken as the route held.
    virtual void TakeRoute(const TRouteCacheState& route) = 0;
    // The route held, drawn on the map again.
    virtual void ShowEfbRoute() = 0;
};

} // namespace vantrel
