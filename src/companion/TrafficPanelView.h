#pragma once
// The window's traffic panel, in front of the map: shown or hidden when the page's traffic-list layer
// asks, and its rows as the core decides them. Rows are named by the simulator's object identifier; the
// user's own row is 0. The Qt window implements it; none in the headless runner.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// The nine texts of one row and the colour of its status (bar and state text).
struct TTrafficRowTexts {
    std::string Type, Callsign, Airline, Route, Level, Distance, Speed, State, Details;
    uint32_t StatusColour = 0xFFFFFFFF;
};

class ITrafficPanelView {
public:
    virtual ~ITrafficPanelView() = default;
    virtual void ShowTrafficPanel(bool visible) = 0;

    // A new row resting at y (empty texts, white status bar); the own row has its own look.
    virtual void AddTrafficRow(uint32_t objectId, bool own, double y) = 0;
    virtual void SetTrafficRowTexts(uint32_t objectId, const TTrafficRowTexts& texts) = 0;
    // The row glides to y (0.22 s); a row sliding out that was seen again comes back into view.
    virtual void MoveTrafficRow(uint32_t objectId, double y) = 0;
    // Up by 12 over 0.18 s, out to the right over 0.5 s, fading over 0.48 s.
    virtual void SlideOutTrafficRow(uint32_t objectId) = 0;
    virtual void RemoveTrafficRow(uint32_t objectId) = 0;
    virtual void SetTrafficHeader(std::string_view count, std::string_view subtitle) = 0;
};

} // namespace vantrel
