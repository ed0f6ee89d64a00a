#pragma once
// The native landing card shown after a touchdown and its timeout: the texts, the colours and when it
// hides. The caller shows it, with the map page's landing analysis panel.

#include "flight/LandingState.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

struct TLandingCardContent {
    std::string Title;
    std::string Main;
    std::string Details;
    uint32_t Colour = 0; // ARGB: main text colour and card border
};

// The window's landing card. The core decides the texts, colours and when it hides.
class ILandingCardView {
public:
    virtual ~ILandingCardView() = default;
    // Sets the texts and colours, shows the card and brings it to the front.
    virtual void ShowLandingCard(const TLandingCardContent& content) = 0;
    virtual bool LandingCardVisible() const = 0;
    virtual void HideLandingCard() = 0;
};

struct TLandingBand {
    const char* Word;
    uint32_t Colour;
};

// Word and colour for a touchdown rate (either sign).
TLandingBand LandingBand(double fpm);

struct TLandingCardInputs {
    bool FFlightCertified = true;
    int FApproachFinalScore = 0;
    uint64_t NowTick = 0;
};

constexpr uint64_t kLandingCardVisibleMs = 25000;

// The card's texts for the touchdown in `s` (evaluated beforehand).
TLandingCardContent LandingCardContent(const TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent,
                                       double crosswind, double centerlineError, const TLandingCardInputs& in);

// The runway as the card and the analysis panel show it: trimmed, "--" when unknown.
std::string LandingRunwayText(std::string_view runwayIdent);

// The card was shown at nowTick: it hides kLandingCardVisibleMs later (FLandingHideTick).
void NoteLandingCardShown(TTouchdownState& s, uint64_t nowTick);

// Per sample: whether a card shown for this touchdown is due to hide (the caller hides it when visible).
bool LandingCardExpired(const TTouchdownState& s, uint64_t nowTick);

} // namespace vantrel
