#pragma once
// The native landing card shown after a touchdown, the map page's landing analysis panel, and the
// card's timeout.

#include "flight/LandingState.h"
#include "sim/AircraftSample.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

class IMapPage;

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

// The full `showLandingAnalysis({...});` text.
std::string LandingAnalysisCall(const TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent,
                                double crosswind, double centerlineError, double distanceToThreshold,
                                int approachFinalScore);

// Nothing happens without a card. Otherwise fills it, sends the analysis when the map is ready, shows
// the card and sets FLandingHideTick.
void ShowLandingCard(TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent, double crosswind,
                     double centerlineError, double distanceToThreshold, const TLandingCardInputs& in,
                     ILandingCardView* card, IMapPage* map);

// Per sample: hides a visible card once its hide tick is reached.
void ExpireLandingCard(const TTouchdownState& s, ILandingCardView* card, uint64_t nowTick);

} // namespace vantrel
