#include "reports/SummaryReader.h"

#include "util/Strings.h"
#include "platform/TextFile.h"

#include <nlohmann/json.hpp>

namespace vantrel {

namespace {

std::string TextMember(const nlohmann::json& doc, const char* name)
{
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_string())
        return {};
    return it->get<std::string>();
}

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
    const std::string_view body = WithoutBom(text);
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    TFlightSummaryInfo s;
    s.FTelemetryFile = TextMember(doc, "telemetry_file");
    if (!PlainFileName(s.FTelemetryFile))
        s.FTelemetryFile.clear();
    s.FDepartureIcao = UpperAscii(Trim(TextMember(doc, "departure_icao")));
    s.FArrivalIcao = UpperAscii(Trim(TextMember(doc, "arrival_icao")));
    s.FDepartureCountry = TextMember(doc, "departure_country");
    s.FArrivalCountry = TextMember(doc, "arrival_country");
    s.FFlightNumber = TextMember(doc, "flight_number");
    s.FAircraft = TextMember(doc, "aircraft");
    const auto it = doc.find("distance_nm");
    if (it != doc.end() && it->is_number())
        s.FDistanceNm = it->get<double>();
    return s;
}

} // namespace vantrel
