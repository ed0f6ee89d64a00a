#include "reports/SummaryReader.h"

#include "records/FlightSummaryFormat.h"
#include "util/Strings.h"

namespace vantrel {

namespace {

// The summary names a file of its own folder; anything with a folder part is refused, so a crafted
// summary cannot make the generator read files elsewhere.
bool PlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

std::optional<TFlightSummaryInfo> ReadFlightSummaryText(const std::string& text)
{
    const std::optional<TFlightSummaryRecord> doc = ReadFlightSummaryRecord(text);
    if (!doc)
        return std::nullopt;
    TFlightSummaryInfo s;
    s.FTelemetryFile = doc->FTelemetryFile;
    if (!PlainFileName(s.FTelemetryFile))
        s.FTelemetryFile.clear();
    s.FDepartureIcao = UpperAscii(Trim(doc->FDepartureIcao));
    s.FArrivalIcao = UpperAscii(Trim(doc->FArrivalIcao));
    s.FDepartureCountry = doc->FDepartureCountry;
    s.FArrivalCountry = doc->FArrivalCountry;
    s.FFlightNumber = doc->FFlightNumber;
    s.FAircraft = doc->FAircraft;
    s.FDistanceNm = doc->FDistanceNm;
    return s;
}

} // namespace vantrel
