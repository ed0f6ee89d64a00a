#pragma once
// A map page that never becomes ready: every page call is skipped, the flight tracking goes on.

#include "map/MapPage.h"

namespace vantrel {

class TNullMapPage final : public IMapPage {
public:
    bool Ready() const override { return false; }
    void RunScript(std::string_view) override {}
};

} // namespace vantrel
