/*
 * Forms the paths of every data file of the program under one base folder: the local application
 * data folder, or the executable's folder when that is empty. Each folder is checked on every call
 * and created with its parents when missing, and a failure throws EVantrelError. Flight keys and
 * file names are refused when they could point outside the folder. The key's files are its folder,
 * the key and a fixed suffix, so paths like ActiveStatePath throw for a bad key, and
 * CleanUpFlightFiles turns exactly that error into false.
 */
#include "records/FlightFiles.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/LogbookFormat.h"
#include "util/Errors.h"
#include "util/ProductInfo.h"

namespace vantrel {

namespace {

std::string BaseFolder()
{
    std::string base = LocalAppDataFolder();
    if (base.empty())
        base = ExecutableFolder();
    return base;
}

// The folder with a trailing separator, created with its parents when missing.
std::string EnsureFolder(const std::string& folder)
{
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
        throw EVantrelError("Impossible de créer le dossier " + folder);
    // Only '/' counts as a trailing separator: "Base/Flights" becomes "Base/Flights/", so callers
    // append file names directly.
    return folder.back() == '/' ? folder : folder + "/";
}

std::string SubFolder(const char* name)
{
    return EnsureFolder(PathJoin(PathJoin(BaseFolder(), kDataFolderName), name));
}

// Keys come from the key reduction, but a caller may pass anything: never let one leave the folder.
const std::string& CheckedKey(const std::string& key)
{
    // A key with '/', '\\' or NUL, or the names "." and "..", throws: "../x" fails here, before
    // any path is formed.
    if (key.find('/') != std::string::npos || key.find('\\') != std::string::npos ||
        key.find('\0') != std::string::npos || key == "." || key == "..")
        throw EVantrelError("Clé de vol invalide : " + key);
    return key;
}

} // namespace

std::string DataFolder()
{
    return EnsureFolder(PathJoin(BaseFolder(), kDataFolderName));
}
std::string FlightsFolder()
{
    return SubFolder("Flights");
}
std::string TracksFolder()
{
    return SubFolder("Tracks");
}

const std::string& CheckedFileName(const std::string& name)
{
    // The same rules as CheckedKey, and an empty name is refused too.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name == "." || name == "..")
        throw EVantrelError("Nom de fichier invalide : " + name);
    return name;
}

std::string ActiveStatePath(const std::string& key)
{
    return FlightsFolder() + CheckedKey(key) + ".active.json";
}
std::string ActiveTelemetryPath(const std::string& key)
{
    return FlightsFolder() + CheckedKey(key) + ".active_telemetry.csv";
}
std::string LiveReportPath(const std::string& key)
{
    return FlightsFolder() + CheckedKey(key) + "_LIVE_report.html";
}
std::string TrackFilePath(const std::string& key)
{
    return TracksFolder() + CheckedKey(key) + ".track.csv";
}

bool CleanUpFlightFiles(const std::function<void()>& cleanUp)
{
    // Only EVantrelError is caught; any other exception thrown by cleanUp reaches the caller.
    try {
        cleanUp();
        return true;
    } catch (const EVantrelError&) {
        // Raised by a path that cannot be formed (see the header): no file of ours is there to delete.
        return false;
    }
}

int RemoveLeftoverTemporaryFiles()
{
    // Joined without EnsureFolder, so the sweep creates no folder; the "" entry stands for the
    // data folder itself.
    const std::string data = PathJoin(BaseFolder(), kDataFolderName);
    int removed = 0;
    for (const char* sub : {"", "Flights", "Tracks"})
        removed += RemoveLeftoverTemporaryFiles(PathJoin(data, sub));
    return removed;
}

std::string ActiveRouteCachePath()
{
    return FlightsFolder() + "active_route_cache.json";
}
std::string RouteProceduresCachePath()
{
    return FlightsFolder() + "active_route_procedures.json";
}
std::string FlightHistoryPath()
{
    return FlightsFolder() + std::string(kLogbookFileName);
}
std::string FlightFinishErrorLogPath()
{
    return FlightsFolder() + "flight_finish_errors.log";
}
std::string LandingFinalizeErrorLogPath()
{
    return FlightsFolder() + "landing_finalize_errors.log";
}

} // namespace vantrel
