#pragma once
// A map browser that is never created: every page call is skipped, the flight tracking goes on.

#include "map/MapBrowser.h"

namespace vantrel {

class TNullMapPage final : public IMapBrowser {
public:
    bool Ready() const override { return false; }
    void RunScript(std::string_view) override {}
    bool Exists() const override { return false; }
    std::string CurrentUrl() const override { return {}; }
};

} // namespace vantrel
