#pragma once
// The map browser as the pump tick sees it: the page (ready flag, script calls) plus whether the
// browser exists and the address it currently shows, which carries the page's messages.

#include "map/MapPage.h"

#include <string>

namespace vantrel {

class IMapBrowser : public IMapPage {
public:
    // The browser was created (FWeb exists); false before creation and after a failed one.
    virtual bool Exists() const = 0;
    // The current address as far as messages go: "#" + fragment, or empty without a fragment. (The
    // page's own address can hold neither message marker, so it is left out rather than copied at every
    // tick.)
    virtual std::string CurrentUrl() const = 0;
};

} // namespace vantrel
