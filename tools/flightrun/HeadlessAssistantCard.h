#pragma once
// The assistant card of a window, without the window: it draws nothing. A run that records its map
// calls uses it, so that the assistant and the dashboard reach the page as they do beside the window.

#include "flight/FlightAssistant.h"

namespace vantrel {

class THeadlessAssistantCard final : public IFlightAssistantView {
public:
    void ShowAssistant(const TAssistantCardContent&) override {}
    void BringCardsToFront() override {}
};

} // namespace vantrel
