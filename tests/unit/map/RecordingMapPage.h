#pragma once
// A map page that records every call it is handed while it claims to be ready.

#include "map/MapPage.h"

#include <string>
#include <vector>

namespace vantrel::test {

class TRecordingMapPage : public IMapPage {
public:
    bool FReady = true;
    std::vector<std::string> FCalls;
    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { FCalls.emplace_back(script); }
};

} // namespace vantrel::test
