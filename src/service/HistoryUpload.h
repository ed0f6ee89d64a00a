#pragma once
// The upload of the local logbook to the pilot's account: every finished flight of flight_history.csv
// becomes one historical-flight document posted to the service, which files the flights it does not hold
// yet and says which ones it already had. Columns are found by name, so logbooks of any version read the
// same. Works on copies (transport, address and token), so it may run on any thread.

#include "service/HttpTransport.h"
#include "service/VantrelAccount.h"
#include "util/JsonWriter.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

inline constexpr char kHistoryAppVersion[] = "2.45.1";

// A logbook header: where each column stands, found by its trimmed name without regard to case.
class TLogbookColumns {
public:
    explicit TLogbookColumns(std::string_view headerLine);
    // The row's field for the column, trimmed; empty when the column or the field is missing.
    std::string Value(const std::vector<std::string>& row, std::string_view column) const;

private:
    std::vector<std::string> FNames; // lower case, trimmed
};

// One data line as the service's historical flight document (members in the service's order).
TJson BuildHistoricalFlightDocument(const TLogbookColumns& columns, const std::vector<std::string>& row);

struct THistoryUploadResult {
    bool Success = false; // the whole file went through without an error
    int Imported = 0;
    int Skipped = 0;
    int Errors = 0;
    std::string Message;
};

// Called after each flight line with the lines done and the flight lines of the file.
using THistoryProgress = std::function<void(int done, int total)>;

// Sends the logbook at csvPath, one request per flight, in file order, without pause or retry.
THistoryUploadResult SyncHistoricalFlights(IHttpTransport& transport, const TServiceTarget& target,
                                           const std::string& csvPath, const THistoryProgress& progress = {});

} // namespace vantrel
