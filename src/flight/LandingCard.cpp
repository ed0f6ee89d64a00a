/*
 * Builds the landing card's texts and colour from the evaluated touchdown and tracks when the card
 * must hide, through FLandingHideTick in TTouchdownState.
 */
#include "flight/LandingCard.h"

#include "util/Format.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

std::string LandingRunwayText(std::string_view runwayIdent)
{
    std::string t = Trim(runwayIdent);
    if (t.empty())
        t = "--";
    return t;
}

TLandingBand LandingBand(double fpm)
{
    const double r = std::fabs(fpm);
    // Bands use the rate's magnitude with inclusive limits, so 150 fpm is EXCELLENT, 151 is TRÈS
    // BON and −320 falls in FERME.
    if (r <= 150)
        return {"EXCELLENT", 0xFF54E59A};
    if (r <= 300)
        return {"TRÈS BON", 0xFF58DFFF};
    if (r <= 500)
        return {"FERME", 0xFFFFC857};
    return {"DUR", 0xFFFF6B6B};
}

TLandingCardContent LandingCardContent(const TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent,
                                       double crosswind, double centerlineError, const TLandingCardInputs& in)
{
    const TLandingBand band = LandingBand(s.FFigures.FLastLandingFpm);
    TLandingCardContent c;
    c.Title = (in.FFlightCertified ? "✓ VC · ATTERRISSAGE · RWY " : "⚠ NON CERTIFIÉ · ATTERRISSAGE · RWY ") +
              LandingRunwayText(runwayIdent);
    // The rate is shown as stored, so a landing evaluated at 320 fpm reads −320 FPM.
    c.Main = Format("%.0f FPM  ·  %s  ·  %d/100", {s.FFigures.FLastLandingFpm, band.Word, s.FFigures.FLastGlobalScore});
    c.Details = Format("G %.2f  ·  XWIND %.0f kt  ·  ALIGN %.0f°  ·  GS %.0f kt  ·  APP %d/100",
                       {d.GForce, crosswind, centerlineError, d.GroundSpeed, in.FApproachFinalScore});
    c.Colour = band.Colour;
    return c;
}

void NoteLandingCardShown(TTouchdownState& s, uint64_t nowTick)
{
    s.FLandingHideTick = nowTick + kLandingCardVisibleMs;
}

bool LandingCardExpired(const TTouchdownState& s, uint64_t nowTick)
{
    // A hide tick of 0 means no hide is pending, so a card that was never shown never expires.
    return s.FLandingHideTick != 0 && nowTick >= s.FLandingHideTick;
}

} // namespace vantrel
