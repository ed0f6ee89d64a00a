#include "flight/LandingCard.h"

#include "flight/LandingScores.h"
#include "map/MapPage.h"
#include "util/Format.h"
#include "util/ScriptCall.h"
#include "util/Strings.h"

#include <cmath>

namespace vantrel {

namespace {

std::string RunwayText(std::string_view runwayIdent)
{
    std::string t = Trim(runwayIdent);
    if (t.empty())
        t = "--";
    return t;
}

} // namespace

TLandingBand LandingBand(double fpm)
{
    const double r = std::fabs(fpm);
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
              RunwayText(runwayIdent);
    c.Main = Format("%.0f FPM  ·  %s  ·  %d/100", {s.FFigures.FLastLandingFpm, band.Word, s.FFigures.FLastGlobalScore});
    c.Details = Format("G %.2f  ·  XWIND %.0f kt  ·  ALIGN %.0f°  ·  GS %.0f kt  ·  APP %d/100",
                       {d.GForce, crosswind, centerlineError, d.GroundSpeed, in.FApproachFinalScore});
    c.Colour = band.Colour;
    return c;
}

std::string LandingAnalysisCall(const TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent,
                                double crosswind, double centerlineError, double distanceToThreshold,
                                int approachFinalScore)
{
    const TLandingSubScores sub = LandingSubScores(d, s.FFigures.FLastLandingFpm, centerlineError, distanceToThreshold);
    TScriptCall c("showLandingAnalysis");
    c.BeginObject();
    c.Key("runway").Str(RunwayText(runwayIdent));
    c.Key("fpm").Num(s.FFigures.FLastLandingFpm);
    c.Key("global").Int(s.FFigures.FLastGlobalScore);
    c.Key("g").Num(d.GForce);
    c.Key("gs").Num(d.GroundSpeed);
    c.Key("pitch").Num(d.PitchDegrees);
    c.Key("bank").Num(d.BankDegrees);
    c.Key("crosswind").Num(crosswind);
    c.Key("headingError").Num(centerlineError);
    c.Key("tdz").Num(distanceToThreshold);
    c.Key("smooth").Int(sub.Smooth);
    c.Key("gscore").Int(sub.GScore);
    c.Key("align").Int(sub.Align);
    c.Key("zone").Int(sub.Zone);
    c.Key("approach").Int(approachFinalScore);
    c.EndObject();
    return c.Text();
}

void ShowLandingCard(TTouchdownState& s, const TAircraftSample& d, std::string_view runwayIdent, double crosswind,
                     double centerlineError, double distanceToThreshold, const TLandingCardInputs& in,
                     ILandingCardView* card, IMapPage* map)
{
    if (card == nullptr)
        return;
    const TLandingCardContent content = LandingCardContent(s, d, runwayIdent, crosswind, centerlineError, in);
    if (map != nullptr && map->Ready())
        map->RunScript(LandingAnalysisCall(s, d, runwayIdent, crosswind, centerlineError, distanceToThreshold,
                                           in.FApproachFinalScore));
    card->ShowLandingCard(content);
    s.FLandingHideTick = in.NowTick + kLandingCardVisibleMs;
}

void ExpireLandingCard(const TTouchdownState& s, ILandingCardView* card, uint64_t nowTick)
{
    if (card == nullptr || s.FLandingHideTick == 0 || nowTick < s.FLandingHideTick)
        return;
    if (card->LandingCardVisible())
        card->HideLandingCard();
}

} // namespace vantrel
