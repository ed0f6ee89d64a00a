/*
 * Fills the five fixed text buffers of a TDashboardContent for one sample. The phase chooses the
 * left, centre and right figures and how the footer begins. After that, every phase gets the same
 * tail: fuel used outside approach, the load line, and the certification state while a flight is
 * active. Put overwrites a buffer and Append adds to its end, both bounded by kTextSize, so
 * nothing allocates and an overlong line is cut short rather than overflowing.
 */
#include "flight/FlightDashboard.h"

#include "flight/FlightAssistant.h"
#include "flight/FlightPhase.h"
#include "util/DisplayNumber.h"
#include "util/NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vantrel {

namespace {

constexpr std::size_t kTextSize = TDashboardContent::kTextSize;

using TText = char[kTextSize];

template <typename... Args>
void Put(TText& buf, const char* fmt, Args... args)
{
    // snprintf writes at most kTextSize - 1 characters and always ends the buffer with a
    // terminator, so a long text is truncated.
    std::snprintf(buf, kTextSize, fmt, args...);
}

template <typename... Args>
void Append(TText& buf, const char* fmt, Args... args)
{
    // Append finds the current end with strlen. It writes only when there is room for one more
    // character beyond the terminator: in the 200-byte buffer, a text of 199 characters is left as
    // it is.
    const std::size_t used = std::strlen(buf);
    if (used + 1 < kTextSize)
        std::snprintf(buf + used, kTextSize - used, fmt, args...);
}

// Every double shown goes through DisplayValue, with 0 decimals unless given (the G force uses 2).
double V(double v, int decimals = 0)
{
    return DisplayValue(v, decimals);
}

void DestinationText(TText& buf, std::string_view dest)
{
    if (dest.empty())
        Put(buf, "DEST ----");
    else
        Put(buf, "DEST %.*s", int(dest.size()), dest.data());
}

void RemainingText(TText& buf, const TDashboardInputs& in)
{
    if (in.HasRemaining)
        Put(buf, "%.0f NM", V(in.RemainingNm));
    else
        Put(buf, "-- NM");
}

} // namespace

void BuildDashboard(TDashboardContent& out, const TAircraftSample& d, const char* phase, const TFlightState& flight,
                    const TDashboardInputs& in)
{
    const std::string_view p = phase;
    const std::string_view dest = in.Destination;
    const int destLen = int(dest.size());
    TText& left = out.Left;
    TText& centre = out.Centre;
    TText& right = out.Right;
    TText& footer = out.Footer;
    TText& load = out.Load;
    left[0] = centre[0] = right[0] = footer[0] = load[0] = '\0';
    const bool approach = p == phases::kApproach;
    // Outside approach, stable stays false even when the aircraft meets the stability criteria.
    const bool stable = approach && ApproachStable(d);

    if (p == phases::kParking || p == phases::kTaxi) {
        if (p == phases::kParking) {
            Put(left, "PARKING");
            Put(centre, "FUEL %.0f lb", V(d.FuelWeightLbs));
            Put(footer, "AVION PRÊT  ·  CAP %03.0f°  ·  VENT %.0f° / %.0f kt", V(d.Heading), V(d.WindDirection),
                V(d.WindVelocity));
        } else {
            Put(left, "GS %.0f kt", V(d.GroundSpeed));
            Put(centre, "CAP %03.0f°", V(d.Heading));
            Put(footer, "ALT %.0f ft  ·  FUEL %.0f lb  ·  VENT %.0f° / %.0f kt", V(d.Altitude), V(d.FuelWeightLbs),
                V(d.WindDirection), V(d.WindVelocity));
        }
        DestinationText(right, dest);
    } else if (p == phases::kTakeoffRoll || p == phases::kInitialClimb || p == phases::kClimb) {
        Put(left, "ALT %.0f ft", V(d.Altitude));
        Put(centre, "IAS %.0f kt", V(d.Airspeed));
        Put(right, "VS %+.0f", V(d.VerticalSpeed));
        Put(footer, "AGL %.0f ft  ·  GS %.0f kt  ·  CAP %03.0f°  ·  G %.2f", V(d.AltitudeAGL), V(d.GroundSpeed),
            V(d.Heading), V(d.GForce, 2));
    } else if (p == phases::kCruise) {
        Put(left, "ALT %.0f ft", V(d.Altitude));
        Put(centre, "GS %.0f kt", V(d.GroundSpeed));
        RemainingText(right, in);
        // The ETE needs at least 30 kt of ground speed, which keeps a near-zero speed from
        // dividing into a huge time. For example, 120 NM at 240 kt gives 30 minutes, printed
        // "00H30"; a negative remaining distance is clamped to 0 minutes.
        if (in.HasRemaining && d.GroundSpeed >= 30) {
            int64_t minutes = RoundHalfEven(in.RemainingNm / d.GroundSpeed * 60);
            if (minutes < 0)
                minutes = 0;
            Put(footer, "DEST %.*s  ·  ETE %.2dH%.2d  ·  VENT %.0f° / %.0f kt", destLen, dest.data(), int(minutes / 60),
                int(minutes % 60), V(d.WindDirection), V(d.WindVelocity));
        } else {
            Put(footer, "IAS %.0f kt  ·  VENT %.0f° / %.0f kt", V(d.Airspeed), V(d.WindDirection), V(d.WindVelocity));
        }
    } else if (p == phases::kDescent) {
        Put(left, "ALT %.0f ft", V(d.Altitude));
        Put(centre, "VS %+.0f", V(d.VerticalSpeed));
        RemainingText(right, in);
        Put(footer, "DEST %.*s  ·  IAS %.0f kt  ·  AGL %.0f ft  ·  VENT %.0f kt", destLen, dest.data(), V(d.Airspeed),
            V(d.AltitudeAGL), V(d.WindVelocity));
    } else {
        Put(left, "AGL %.0f ft", V(d.AltitudeAGL));
        Put(centre, "IAS %.0f kt", V(d.Airspeed));
        Put(right, "VS %+.0f", V(d.VerticalSpeed));
        // Because stable is only true in approach, any other phase that lands in this branch shows
        // the "À CORRIGER" verdict.
        Put(footer, "%s", stable ? "✓ STABILISÉE" : "⚠ À CORRIGER");
        if (!in.Runway.empty())
            Append(footer, "  ·  RWY %.*s  ·  AXE %.0f°", int(in.Runway.size()), in.Runway.data(),
                   V(in.CentrelineErrorDeg));
        Append(footer, "  ·  TRAIN %s  ·  FLAPS %.0f", d.GearHandleDown ? "DOWN" : "UP", V(d.FlapsHandleIndex));
    }

    const TFlightActivityState& act = flight.Activity;
    // Fuel used is taken against the fuel recorded at takeoff and clamped at 0, so a refuel shows
    // nothing instead of a negative figure. A result of exactly 0 is not appended.
    if (IsFlightActive(act) && act.FTakeoffFuelLbs > 0 && !approach) {
        const double used = std::max(0.0, act.FTakeoffFuelLbs - d.FuelWeightLbs);
        if (used > 0)
            Append(footer, "  ·  FUEL USED %.0f lb", V(used));
    }
    const TTransportState& t = flight.Transport;
    // The weights are stored in pounds and converted with kKgPerLb; the freight is already in
    // kilograms.
    Put(load, "GW %.0f kg  ·  ZFW %.0f kg  ·  KÉROSÈNE %.0f kg  |  FRET %.0f kg",
        V(t.FLastValidTotalWeightLbs * kKgPerLb), V(t.FLastValidZeroFuelWeightLbs * kKgPerLb),
        V(t.FLastValidFuelWeightLbs * kKgPerLb), V(t.FFigures.FTransportFreightKg));
    // On the ground the flight is shown as awaiting takeoff. In the air it shows either as
    // certified or with its sim-rate and position-change counts.
    if (IsFlightActive(act)) {
        const TIntegrityState& i = flight.Integrity;
        if (d.OnGround)
            Append(footer, "  ·  VC EN ATTENTE DÉCOLLAGE");
        else if (i.FFigures.FFlightCertified)
            Append(footer, "  ·  ✓ VC VOL CERTIFIÉ");
        else
            Append(footer, "  ·  ⚠ NON CERTIFIÉ (SR %d / POS %d)", i.FFigures.FSimRateViolationCount,
                   i.FFigures.FPositionChangeCount);
    }

    // Keeps the caller's pointer, not a copy, so the phase text must outlive the content.
    out.Phase = phase;
    out.Stable = stable;
}

} // namespace vantrel
