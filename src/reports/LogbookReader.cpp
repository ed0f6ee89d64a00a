#include "reports/LogbookReader.h"

#include "reports/TelemetryReader.h"
#include "util/Csv.h"
#include "util/Strings.h"
#include "util/TextFile.h"

namespace vantrel {

namespace {

constexpr std::size_t kMinFields = 15;

double Num(const std::vector<std::string>& f, std::size_t i)
{
    if (i >= f.size())
        return 0;
    const double v = ReadNumberField(f[i]);
    return std::isfinite(v) ? v : 0;
}

std::string Text(const std::vector<std::string>& f, std::size_t i)
{
    return i < f.size() ? Trim(f[i]) : std::string();
}

} // namespace

std::vector<TLogbookFlight> ReadLogbookText(std::string_view text)
{
    std::vector<TLogbookFlight> flights;
    text = WithoutBom(text);
    bool header = true;
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(text, pos, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (Trim(line).empty())
            continue;
        const std::vector<std::string> f = CsvSplit(line, ';');
        if (f.size() < kMinFields)
            continue;
        TLogbookFlight r;
        r.FIndex = int(flights.size());
        r.FDate = Text(f, 0);
        r.FKey = Text(f, 1);
        r.FFlight = Text(f, 2);
        r.FDep = Text(f, 3);
        r.FDepCountry = Text(f, 4);
        r.FArr = Text(f, 5);
        r.FArrCountry = Text(f, 6);
        r.FLandingLocal = Text(f, 9);
        r.FTime = Text(f, 10);
        r.FSeconds = Num(f, 11);
        r.FNm = Num(f, 12);
        r.FFpm = Num(f, 13);
        r.FLanding = Num(f, 14);
        r.FRunway = Text(f, 15);
        if (r.FRunway.empty())
            r.FRunway = kNoRunway;
        r.FGs = Num(f, 16);
        r.FG = Num(f, 17);
        r.FGReadable = f.size() > 17 && std::isfinite(ReadNumberField(f[17]));
        r.FPitch = Num(f, 18);
        r.FBank = Num(f, 19);
        r.FWindDir = Num(f, 20);
        r.FWind = Num(f, 21);
        r.FXwind = Num(f, 22);
        r.FStable1000 = Text(f, 23);
        r.FStable500 = Text(f, 24);
        r.FGlobal = Num(f, 25);
        r.FFuel = Num(f, 26);
        r.FAircraft = Text(f, 27);
        if (r.FAircraft.empty())
            r.FAircraft = kNoAircraft;
        r.FApp1000 = Num(f, 28);
        r.FApp500 = Num(f, 34);
        r.FAppFinal = Num(f, 40);
        r.FPassengers = Num(f, 41);
        r.FFreightKg = Num(f, 42);
        r.FPayloadKg = Num(f, 43);
        r.FPaxEstimated = Num(f, 44);
        flights.push_back(std::move(r));
    }
    return flights;
}

} // namespace vantrel
