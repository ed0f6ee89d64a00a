// The flight summary document, as the world map and the reports read it.
#include "records/FlightSummaryFormat.h"
#include "reports/SummaryReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)vantrel::ReadFlightSummaryRecord(text);
    if (const auto info = vantrel::ReadFlightSummaryText(text)) {
        // The telemetry file it names is joined to the flights folder: a plain name or nothing.
        const std::string& name = info->FTelemetryFile;
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            std::abort();
    }
    return 0;
}
