/*
 * Derives the computed parts of the finished-flight record: identifiers, the flight duration text,
 * flight seconds, fuel figures and the final telemetry and report names. CompleteFinishedFlight
 * runs these helpers in turn on one record, so FLandingTime, FTakeoffTime, FSample,
 * FTakeoffFuelLbs, FFlightDistanceNm and FFlightMetricKey must be set before it is called.
 */
#include "flight/FlightHistoryRecord.h"

#include "util/Strings.h"

#include <algorithm>
#include <cstdio>

namespace vantrel {

namespace {

std::string Ident(std::string_view preferred, std::string_view fallback)
{
    // The fallback is used only when the preferred value is empty after trimming, so a value of
    // only spaces counts as missing.
    std::string v = UpperAscii(Trim(preferred));
    if (v.empty())
        v = UpperAscii(Trim(fallback));
    return v;
}

} // namespace

TFlightIdentifiers ResolveFlightIdentifiers(const TAircraftSample& d, std::string_view efbDeparture,
                                            std::string_view efbDestination)
{
    TFlightIdentifiers ids;
    ids.FDeparture = Ident(efbDeparture, d.DepartureAirport());
    ids.FArrival = Ident(efbDestination, d.DestinationAirport());
    ids.FFlight = Ident(d.FlightNumber(), d.ATCId());
    return ids;
}

std::string FormatFlightDuration(int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    char buf[32];
    // Both parts are truncated and seconds are dropped: 5399 s gives 1 h and 1799 / 60 = 29 min,
    // so "01:29".
    const int n = std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(seconds / 3600),
                                static_cast<long long>((seconds % 3600) / 60));
    return std::string(buf, std::size_t(n));
}

int64_t FlightSecondsBetween(const std::optional<TLocalDateTime>& takeoff, const TLocalDateTime& now)
{
    if (!takeoff)
        return 0;
    // Milliseconds are truncated to whole seconds, so 90500 ms gives 90.
    const int64_t ms = WallClockMs(now) - WallClockMs(*takeoff);
    return ms > 0 ? ms / 1000 : 0;
}

TFuelFigures ComputeFuelFigures(double takeoffFuelLbs, double landingFuelLbs, double distanceNm)
{
    TFuelFigures r;
    r.FUsedLbs = std::max(0.0, takeoffFuelLbs - landingFuelLbs);
    r.FUsedKg = r.FUsedLbs * kKgPerLb;
    r.FKgPerNm = distanceNm > 0.01 ? r.FUsedKg / distanceNm : 0.0;
    // Kilograms are turned into tonnes before the price per tonne is applied: 1000 kg gives 1 t,
    // so 1315.66.
    r.FCostEur = r.FUsedKg / 1000.0 * kFuelPriceEurPerTon;
    return r;
}

std::string FinalTelemetryFileName(const TLocalDateTime& landing, std::string_view key)
{
    std::string name = FormatFileStamp(landing);
    name.append(key);
    name.append("_telemetry.csv");
    return name;
}

std::string FinalReportPath(std::string_view telemetryPath)
{
    std::string path(telemetryPath);
    // Only a trailing ".csv" is removed; any other path keeps its whole text, and "_report.html"
    // is added after it.
    if (path.size() >= 4 && path.compare(path.size() - 4, 4, ".csv") == 0)
        path.resize(path.size() - 4);
    path.append("_report.html");
    return path;
}

void CompleteFinishedFlight(TFinishedFlight& f)
{
    f.FAircraftTitle = CleanAircraftTitle(f.FSample.Title());
    // FLandingTime drives both the flight seconds and the file stamp, so both use the same
    // instant.
    f.FFlightSeconds = FlightSecondsBetween(f.FTakeoffTime, f.FLandingTime);
    const TFuelFigures fuel = ComputeFuelFigures(f.FTakeoffFuelLbs, f.FSample.FuelWeightLbs, f.FFlightDistanceNm);
    f.FFuelUsedLbs = fuel.FUsedLbs;
    f.FFuelUsedKg = fuel.FUsedKg;
    f.FFuelKgPerNm = fuel.FKgPerNm;
    f.FFuelCostEur = fuel.FCostEur;
    f.FTelemetryFileName = FinalTelemetryFileName(f.FLandingTime, f.FFlightMetricKey);
}

} // namespace vantrel
