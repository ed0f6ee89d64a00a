#pragma once
// Reads the logbook text (flight_history.csv) into flight records for the logbook reports. Tolerant:
// byte-order mark, CR LF or LF, older headers and data lines with fewer columns (missing numbers are 0,
// missing texts empty); blank lines and lines of fewer than 15 fields (not a flight) are skipped.
// Fields are split at ";" outside double quotes, so a ";" inside a quoted title stays in the title.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TLogbookFlight {
    int FIndex = 0; // position among the flights read
    std::string FDate, FKey, FFlight, FDep, FDepCountry, FArr, FArrCountry, FLandingLocal, FTime;
    double FSeconds = 0, FNm = 0, FFpm = 0, FLanding = 0;
    std::string FRunway;    // "—" when empty
    double FGs = 0, FG = 0; // FG: 0 when unreadable, see FGReadable
    bool FGReadable = false;
    double FPitch = 0, FBank = 0, FWindDir = 0, FWind = 0, FXwind = 0;
    std::string FStable1000, FStable500;
    double FGlobal = 0, FFuel = 0;
    std::string FAircraft; // "Avion non renseigné" when empty
    double FApp1000 = 0, FApp500 = 0, FAppFinal = 0;
    double FPassengers = 0, FFreightKg = 0, FPayloadKg = 0, FPaxEstimated = 0;
};

inline constexpr const char* kNoRunway = "—";
inline constexpr const char* kNoAircraft = "Avion non renseigné";

// Data lines with fewer fields than `minFields` are left out; the fields a line lacks read as 0 or empty.
// The logbook window keeps lines of 15 fields or more; the comparison and the statistics take every
// data line.
inline constexpr std::size_t kLogbookWindowMinFields = 15;
inline constexpr std::size_t kEveryDataLine = 1;
std::vector<TLogbookFlight> ReadLogbookText(std::string_view text, std::size_t minFields = kLogbookWindowMinFields);

class TLogbookRecord;
// One record line: whether it has the fields of a flight for the logbook window, and the flight it holds.
bool IsLogbookFlight(const TLogbookRecord& record);
TLogbookFlight LogbookFlightOf(const TLogbookRecord& record, int index);

} // namespace vantrel
