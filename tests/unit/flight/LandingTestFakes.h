#pragma once
// Recording stand-ins for the map page and the landing card, and a sample builder, shared by the
// takeoff, approach and landing tests.

#include "flight/LandingCard.h"
#include "map/MapPage.h"
#include "sim/AircraftSample.h"

#include <cstring>
#include <string>
#include <vector>

namespace vantrel::flighttest {

class TRecordingMap final : public IMapPage {
public:
    explicit TRecordingMap(bool ready = true) : FReady(ready) {}
    bool Ready() const override { return FReady; }
    void RunScript(std::string_view script) override { Calls.emplace_back(script); }
    bool FReady;
    std::vector<std::string> Calls;
};

class TRecordingCard final : public ILandingCardView {
public:
    void ShowLandingCard(const TLandingCardContent& content) override
    {
        Shown.push_back(content);
        Visible = true;
    }
    bool LandingCardVisible() const override { return Visible; }
    void HideLandingCard() override
    {
        Visible = false;
        ++Hides;
    }
    std::vector<TLandingCardContent> Shown;
    bool Visible = false;
    int Hides = 0;
};

inline TAircraftSample MakeSample()
{
    TAircraftSample d{};
    d.GForce = 1;
    return d;
}

} // namespace vantrel::flighttest
