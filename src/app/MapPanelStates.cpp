#include "MapPanelStates.h"

namespace vantrel {

namespace {

constexpr std::array<std::string_view, TMapPanelStates::kPanels> kPanelCalls = {
    "setFlightAssistant(",
    "setLiveFlightDashboard(",
    "setTopOfDescent(",
    "setVerticalNavigation(",
};

// Hides the assistant and the descent card and drops the descent mark from the map.
constexpr std::string_view kClearPanelsCall = "resetTransientFlightPanels(";

} // namespace

bool TMapPanelStates::MustSend(std::string_view script)
{
    for (size_t i = 0; i < kPanelCalls.size(); ++i) {
        if (!script.starts_with(kPanelCalls[i]))
            continue;
        if (FLast[i] == script)
            return false;
        FLast[i].assign(script);
        return true;
    }
    if (script.starts_with(kClearPanelsCall))
        Forget();
    return true;
}

void TMapPanelStates::Forget()
{
    // The buffers stay: the next states are written into them.
    for (std::string& last : FLast)
        last.clear();
}

} // namespace vantrel
