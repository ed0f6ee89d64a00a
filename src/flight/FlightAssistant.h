#pragma once
// The flight assistant: at each sample, the phase, a status line (the phase in words, or how stable the
// approach is), the key figures, the approach checkpoint scores and one alert (steep bank, fast taxi,
// steep descent, unstable or stable approach). The window draws it as a card over the map; the map page
// gets the alert.

#include "flight/ApproachState.h"
#include "sim/AircraftSample.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

namespace guidance_colours {
constexpr uint32_t kGreen = 0xFF54E59A;
constexpr uint32_t kAmber = 0xFFFFC857;
constexpr uint32_t kGrey = 0xFF8FB5C8;
constexpr uint32_t kBlue = 0xFF145B80;
} // namespace guidance_colours

// The four lines of the card; the strings keep their capacity from one sample to the next.
struct TAssistantCardContent {
    std::string Phase;
    std::string Status;
    uint32_t StatusColour = guidance_colours::kGreen;
    std::string Metrics;
    std::string Approach;
    uint32_t ApproachColour = guidance_colours::kGrey;
};

// The window's assistant card. The core decides its texts and colours.
class IFlightAssistantView {
public:
    virtual ~IFlightAssistantView() = default;
    virtual void ShowAssistant(const TAssistantCardContent& content) = 0;
    // The assistant card in front of the map, then the landing card when it is shown.
    virtual void BringCardsToFront() = 0;
};

// |VS| <= 1000 ft/min, |bank| <= 20 deg, gear down and more than 50 kt.
bool ApproachStable(const TAircraftSample& d);

// The alert the map page shows for one sample, with the phase and three figures as texts.
struct TAssistantAlert {
    static constexpr std::size_t kTextSize = 160;
    bool Show = false;
    const char* Level = "info";
    const char* Phase = "";
    const char* Title = "";
    char Detail[kTextSize] = "";
    char Agl[kTextSize] = "";
    char Ias[kTextSize] = "";
    char Vs[kTextSize] = "";
};

// What the assistant shows for one sample. `runway` is the landing runway found for the destination
// (empty when none; only looked for in approach).
struct TAssistantOutputs {
    TAssistantCardContent Card;
    TAssistantAlert Alert;
};

void BuildFlightAssistant(const TAircraftSample& d, const char* phase, std::string_view runway,
                          const TApproachState& approach, TAssistantOutputs& out);

} // namespace vantrel
