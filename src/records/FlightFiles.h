#pragma once
// Where the flight files live: <local data>/MSFSVantrelFMX/Flights/ and .../Tracks/.
// The base is LocalAppDataFolder() (LOCALAPPDATA, else the XDG data folder); when none can be found, the
// executable's folder, keeping the MSFSVantrelFMX level. Every request creates the missing folders and
// raises EVantrelError when a folder cannot be created.

#include <functional>
#include <string>

namespace vantrel {

// <base>/MSFSVantrelFMX/ with a trailing separator (created when missing).
std::string DataFolder();
// <base>/MSFSVantrelFMX/Flights/ with a trailing separator (created when missing).
std::string FlightsFolder();
// <base>/MSFSVantrelFMX/Tracks/ with a trailing separator (created when missing).
std::string TracksFolder();

// Per-flight files. The key is a flight key (letters, digits, "-" and "_"); a key holding a path
// separator or a zero byte raises EVantrelError instead of reaching outside the folder.
std::string ActiveStatePath(const std::string& key);     // Flights/<key>.active.json
std::string ActiveTelemetryPath(const std::string& key); // Flights/<key>.active_telemetry.csv
std::string LiveReportPath(const std::string& key);      // Flights/<key>_LIVE_report.html
std::string TrackFilePath(const std::string& key);       // Tracks/<key>.track.csv

// A file name built from outside data (logbook fields...): EVantrelError when it could name another folder
// (a separator, a zero byte, "." or ".."), the name itself otherwise.
const std::string& CheckedFileName(const std::string& name);

// Shared files of the flights folder.
std::string ActiveRouteCachePath();        // Flights/active_route_cache.json
std::string RouteProceduresCachePath();    // Flights/active_route_procedures.json
std::string FlightHistoryPath();           // Flights/flight_history.csv
std::string FlightFinishErrorLogPath();    // Flights/flight_finish_errors.log
std::string LandingFinalizeErrorLogPath(); // Flights/landing_finalize_errors.log

// Runs a clean-up of flight files (deletions through the paths above). A path that cannot be formed (its
// folder cannot be created, the key is refused) names no file the program could have written there, so
// there is nothing to clean: the clean-up stops at that point and false is returned, and the caller goes
// on. A file that is there but cannot be deleted is the clean-up's own business (its return values).
bool CleanUpFlightFiles(const std::function<void()>& cleanUp);

// Removes the temporary files a killed run left in the data, flights and tracks folders (those older
// than a minute: a younger one may be another instance's rewrite in progress). Creates nothing and
// raises nothing. Returns how many were removed.
int RemoveLeftoverTemporaryFiles();

} // namespace vantrel
