#include "map/EfbRouteDiagnostic.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "util/ProductInfo.h"
#include "util/Strings.h"

#include <cstdio>

namespace vantrel {

std::string BuildEfbRouteDiagnosticText(const TEfbRouteDiagnostic& d)
{
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03d", d.Now.Millisecond);
    const std::string title = d.Sample ? CleanAircraftTitle(d.Sample->Title()) : std::string();
    const std::string dep = d.Sample ? UpperAscii(Trim(d.Sample->DepartureAirport())) : std::string();
    const std::string dest = d.Sample ? UpperAscii(Trim(d.Sample->DestinationAirport())) : std::string();

    std::string text;
    text.reserve(d.RawText.size() + 512);
    const auto line = [&text](std::string_view a, std::string_view b = {}) {
        text.append(a);
        text.append(b);
        text.append("\r\n");
    };
    line(kProductCaption, " - EFB route diagnostic");
    line("Timestamp=", FormatLocalDateTime(d.Now) + millis);
    line("AircraftTitle=", title);
    line("SimConnectDeparture=", dep);
    line("SimConnectDestination=", dest);
    line("CurrentEfbDeparture=", d.CurrentEfbDeparture);
    line("CurrentEfbDestination=", d.CurrentEfbDestination);
    line("FlightPlanPath=", d.FlightPlanPath);
    line("RAW_JSON=", d.RawText);
    return text;
}

void WriteEfbRouteDiagnostic(const TEfbRouteDiagnostic& d)
{
    const std::string folder = DocumentsFolder();
    if (folder.empty())
        return;
    // The platform's writer reports a failure by its result, which is dropped: a diagnostic that cannot
    // be written is not worth telling, and the route is shown all the same.
    WriteUtf8BomText(PathJoin(folder, "MSFSVantrel_EfbRouteDebug.txt"), BuildEfbRouteDiagnosticText(d));
}

} // namespace vantrel
