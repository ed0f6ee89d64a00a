// The logbook text, as the upkeep, the reports and the logbook window read it.
#include "records/LogbookFormat.h"
#include "reports/LogbookReader.h"
#include "reports/LogbookReports.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)vantrel::ReadLogbookRecords(text);
    (void)vantrel::UpgradeLogbookContent(text);
    for (const vantrel::TLogbookFlight& f : vantrel::ReadLogbookText(text)) {
        // A line names its files only inside the folder.
        const vantrel::TFlightFiles files = vantrel::FlightFilesOf("/flights", f);
        if (files.Valid() && (files.FBase.rfind("/flights/", 0) != 0 || files.FBase.find("..") != std::string::npos ||
                              files.FBase.find('/', 9) != std::string::npos))
            std::abort();
        (void)vantrel::LogbookFlightTitle(f);
    }
    return 0;
}
