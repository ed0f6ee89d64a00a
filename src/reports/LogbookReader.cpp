/*
 * Turns parsed logbook records into TLogbookFlight values. LogbookFlightOf copies each column by
 * name and reads numbers through Num, so any non-finite value becomes 0. It also fills an empty
 * runway or aircraft text with its marker. ReadLogbookText parses the whole text and keeps only
 * records with enough fields, numbering them in the order kept.
 */
#include "reports/LogbookReader.h"

#include "records/LogbookFormat.h"

#include <cmath>

namespace vantrel {

namespace {

// Whatever Number returns, a NaN or an infinity reads as 0, so the sums and comparisons downstream
// never see a non-finite value.
double Num(const TLogbookRecord& r, ELogbookColumn c)
{
    const double v = r.Number(c);
    return std::isfinite(v) ? v : 0;
}

} // namespace

bool IsLogbookFlight(const TLogbookRecord& record)
{
    return record.FieldCount() >= kLogbookWindowMinFields;
}

TLogbookFlight LogbookFlightOf(const TLogbookRecord& f, int index)
{
    using C = ELogbookColumn;
    TLogbookFlight r;
    r.FIndex = index;
    r.FDate = f.Text(C::Date);
    r.FKey = f.Text(C::FlightKey);
    r.FFlight = f.Text(C::FlightNumber);
    r.FDep = f.Text(C::DepartureIcao);
    r.FDepCountry = f.Text(C::DepartureCountry);
    r.FArr = f.Text(C::ArrivalIcao);
    r.FArrCountry = f.Text(C::ArrivalCountry);
    r.FLandingLocal = f.Text(C::LandingLocal);
    r.FTime = f.Text(C::FlightTime);
    r.FSeconds = Num(f, C::FlightSeconds);
    r.FNm = Num(f, C::DistanceNm);
    r.FFpm = Num(f, C::LandingFpm);
    r.FLanding = Num(f, C::LandingScore);
    r.FRunway = f.Text(C::Runway);
    if (r.FRunway.empty())
        r.FRunway = kNoRunway;
    r.FGs = Num(f, C::GroundSpeedTouchdown);
    r.FG = Num(f, C::GForceTouchdown);
    // This is tested on the raw value rather than through Num, so a touchdown G that could not be
    // read stays distinct from a real 0; DebriefInputOf then passes 1 instead.
    r.FGReadable = std::isfinite(f.Number(C::GForceTouchdown));
    r.FPitch = Num(f, C::PitchTouchdown);
    r.FBank = Num(f, C::BankTouchdown);
    r.FWindDir = Num(f, C::WindDirection);
    r.FWind = Num(f, C::WindSpeed);
    r.FXwind = Num(f, C::Crosswind);
    r.FStable1000 = f.Text(C::ApproachStable1000);
    r.FStable500 = f.Text(C::ApproachStable500);
    r.FGlobal = Num(f, C::GlobalScore);
    r.FFuel = Num(f, C::FuelUsedLbs);
    r.FAircraft = f.Text(C::Aircraft);
    if (r.FAircraft.empty())
        r.FAircraft = kNoAircraft;
    r.FApp1000 = Num(f, C::ApproachScore1000);
    r.FApp500 = Num(f, C::ApproachScore500);
    r.FAppFinal = Num(f, C::ApproachScoreFinal);
    r.FPassengers = Num(f, C::Passengers);
    r.FFreightKg = Num(f, C::FreightKg);
    r.FPayloadKg = Num(f, C::PayloadKg);
    r.FPaxEstimated = Num(f, C::PassengersEstimated);
    return r;
}

std::vector<TLogbookFlight> ReadLogbookText(std::string_view text, std::size_t minFields)
{
    std::vector<TLogbookFlight> flights;
    for (const TLogbookRecord& f : ReadLogbookRecords(text))
        if (f.FieldCount() >= minFields)
            flights.push_back(LogbookFlightOf(f, int(flights.size())));
    return flights;
}

} // namespace vantrel
