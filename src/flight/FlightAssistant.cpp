/*
 * Builds the flight assistant's card and alert from one aircraft sample, its phase text, the
 * runway and the approach checkpoint state. BuildFlightAssistant resets the alert, then checks
 * bank, taxi speed and descent rate in turn, and each later match overwrites the earlier one. In
 * the approach phase, the stability verdict replaces the phase status and may raise a critical or
 * a good alert. Card lines are formatted into fixed buffers of kTextSize and then assigned to the
 * card's strings, and ApproachLine fills the checkpoint line and its colour.
 */
#include "flight/FlightAssistant.h"

#include "flight/FlightPhase.h"
#include "util/DisplayNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vantrel {

namespace {

using namespace guidance_colours;

constexpr std::size_t kTextSize = TAssistantAlert::kTextSize;

// Maps a phase name to its status text. Any phase not listed here gets the nominal text. The
// approach phase never reaches this function, because the caller handles it separately.
const char* PhaseStatus(std::string_view phase)
{
    if (phase == phases::kDescent)
        return "DESCENTE EN COURS";
    if (phase == phases::kClimb)
        return "MONTÉE EN COURS";
    if (phase == phases::kCruise)
        return "CROISIÈRE";
    if (phase == phases::kTaxi)
        return "ROULAGE";
    if (phase == phases::kTakeoffRoll)
        return "DÉCOLLAGE";
    if (phase == phases::kInitialClimb)
        return "MONTÉE INITIALE";
    if (phase == phases::kParking)
        return "AU PARKING";
    return "SYSTÈMES NOMINAUX";
}

// Appends a formatted piece to a fixed buffer, cut at its end.
template <typename... Args>
void Append(char (&buf)[kTextSize], const char* fmt, Args... args)
{
    // Appending starts at the current terminator. Once the buffer holds kTextSize - 1 characters,
    // nothing more is written, and snprintf cuts a longer piece so the buffer always stays
    // terminated.
    const std::size_t used = std::strlen(buf);
    if (used + 1 < kTextSize)
        std::snprintf(buf + used, kTextSize - used, fmt, args...);
}

// Each detail piece ends with two spaces. Trimming removes the last pair so that no blanks sit
// before the runway suffix or at the end of the text.
void TrimTrailingBlanks(char (&buf)[kTextSize])
{
    std::size_t n = std::strlen(buf);
    while (n > 0 && buf[n - 1] == ' ')
        buf[--n] = '\0';
}

void ApproachLine(const TApproachState& a, TAssistantCardContent& card)
{
    char text[kTextSize];
    if (a.FApproachChecked1000 && a.FApproachChecked500)
        std::snprintf(text, sizeof text, "CHECKPOINTS · 1000 FT %d/100  ·  500 FT %d/100",
                      a.FFigures.FApproachScore1000, a.FFigures.FApproachScore500);
    else if (a.FApproachChecked1000)
        std::snprintf(text, sizeof text, "CHECKPOINTS · 1000 FT %d/100  ·  500 FT --", a.FFigures.FApproachScore1000);
    else
        std::snprintf(text, sizeof text, "CHECKPOINTS · 1000 FT --  ·  500 FT --");
    card.Approach.assign(text);
    // Colours are chosen in order: amber when the 500 ft score is below 80, then amber when the
    // 1000 ft score is below 80, then green once 1000 ft is checked, else grey. For example, a
    // score of 85 at 1000 ft and 70 at 500 ft gives amber.
    if (a.FApproachChecked500 && a.FFigures.FApproachScore500 < 80)
        card.ApproachColour = kAmber;
    else if (a.FApproachChecked1000 && a.FFigures.FApproachScore1000 < 80)
        card.ApproachColour = kAmber;
    else if (a.FApproachChecked1000)
        card.ApproachColour = kGreen;
    else
        card.ApproachColour = kGrey;
}

} // namespace

bool ApproachStable(const TAircraftSample& d)
{
    // The vertical speed and bank limits are inclusive, so exactly 1000 fpm still counts as
    // stable, but the airspeed must be strictly above 50 kt.
    return std::fabs(d.VerticalSpeed) <= 1000 && std::fabs(d.BankDegrees) <= 20 && d.GearHandleDown && d.Airspeed > 50;
}

void BuildFlightAssistant(const TAircraftSample& d, const char* phase, std::string_view runway,
                          const TApproachState& approach, TAssistantOutputs& out)
{
    const std::string_view p = phase;
    TAssistantCardContent& card = out.Card;
    TAssistantAlert& alert = out.Alert;
    // Every alert field is reset on each call, so an alert from the previous sample never lingers.
    alert.Show = false;
    alert.Level = "info";
    alert.Phase = phase;
    alert.Title = "";
    alert.Detail[0] = '\0';
    char status[kTextSize] = "SYSTÈMES NOMINAUX";
    uint32_t statusColour = kGreen;

    // Checked in this order: a later alert replaces an earlier one.
    if (!d.OnGround && std::fabs(d.BankDegrees) >= 35) {
        alert.Level = "warning";
        alert.Title = "INCLINAISON IMPORTANTE";
        std::snprintf(alert.Detail, kTextSize, "BANK %.0f° · revenir sous 30°", DisplayValue(d.BankDegrees));
        alert.Show = true;
    }
    if (p == phases::kTaxi && d.GroundSpeed > 30) {
        alert.Level = "warning";
        alert.Title = "VITESSE DE ROULAGE ÉLEVÉE";
        std::snprintf(alert.Detail, kTextSize, "GS %.0f kt · réduire la vitesse au sol", DisplayValue(d.GroundSpeed));
        alert.Show = true;
    }
    if (p == phases::kDescent && d.AltitudeAGL > 3000 && d.VerticalSpeed < -3000) {
        alert.Level = "warning";
        alert.Title = "TAUX DE DESCENTE ÉLEVÉ";
        std::snprintf(alert.Detail, kTextSize, "VS %.0f FPM · surveiller le profil vertical",
                      DisplayValue(d.VerticalSpeed));
        alert.Show = true;
    }

    // In the approach phase, an unstable approach always overwrites the earlier alerts with a
    // critical one. A stable approach between 450 and 1000 ft AGL replaces them with a good one.
    // Otherwise any earlier alert stays.
    if (p != phases::kApproach) {
        std::snprintf(status, sizeof status, "%s", PhaseStatus(p));
    } else {
        const bool stable = ApproachStable(d);
        if (stable) {
            std::snprintf(status, sizeof status, "APPROCHE STABILISÉE");
        } else {
            std::snprintf(status, sizeof status, "⚠ APPROCHE NON STABILISÉE");
            if (std::fabs(d.VerticalSpeed) > 1000)
                Append(status, " · VS");
            if (std::fabs(d.BankDegrees) > 20)
                Append(status, " · INCLINAISON");
            if (!d.GearHandleDown)
                Append(status, " · TRAIN");
            statusColour = kAmber;
        }
        if (!runway.empty())
            Append(status, " · RWY %.*s", int(runway.size()), runway.data());
        // For example, a VS of -1200 with bank 10°, gear down and IAS 130 gives a detail holding
        // only the VS piece, trimmed, followed by " · RWY" and the runway. A low airspeed adds a
        // detail piece but adds no status suffix.
        if (!stable) {
            alert.Level = "critical";
            alert.Title = "APPROCHE NON STABILISÉE";
            alert.Detail[0] = '\0';
            if (std::fabs(d.VerticalSpeed) > 1000)
                Append(alert.Detail, "VS %.0f FPM  ", DisplayValue(d.VerticalSpeed));
            if (std::fabs(d.BankDegrees) > 20)
                Append(alert.Detail, "BANK %.0f°  ", DisplayValue(d.BankDegrees));
            if (!d.GearHandleDown)
                Append(alert.Detail, "TRAIN UP  ");
            if (d.Airspeed <= 50)
                Append(alert.Detail, "IAS FAIBLE  ");
            TrimTrailingBlanks(alert.Detail);
            if (!runway.empty())
                Append(alert.Detail, " · RWY %.*s", int(runway.size()), runway.data());
            alert.Show = true;
        } else if (d.AltitudeAGL > 450 && d.AltitudeAGL <= 1000) {
            alert.Level = "good";
            alert.Title = "APPROCHE STABILISÉE";
            std::snprintf(alert.Detail, kTextSize, "AGL %.0f ft · IAS %.0f kt · VS %.0f FPM",
                          DisplayValue(d.AltitudeAGL), DisplayValue(d.Airspeed), DisplayValue(d.VerticalSpeed));
            alert.Show = true;
        }
    }

    char text[kTextSize];
    std::snprintf(text, sizeof text, "✈  ÉTAT DU VOL · %s", phase);
    card.Phase.assign(text);
    card.Status.assign(status);
    card.StatusColour = statusColour;
    std::snprintf(text, sizeof text, "AGL %.0f ft  ·  VS %.0f FPM  ·  IAS %.0f kt  ·  G %.2f",
                  DisplayValue(d.AltitudeAGL), DisplayValue(d.VerticalSpeed), DisplayValue(d.Airspeed),
                  DisplayValue(d.GForce, 2));
    card.Metrics.assign(text);
    ApproachLine(approach, card);

    // These three alert fields are filled even when the alert is not shown.
    std::snprintf(alert.Agl, kTextSize, "%.0f ft", DisplayValue(d.AltitudeAGL));
    std::snprintf(alert.Ias, kTextSize, "%.0f kt", DisplayValue(d.Airspeed));
    std::snprintf(alert.Vs, kTextSize, "%.0f FPM", DisplayValue(d.VerticalSpeed));
}

} // namespace vantrel
