#pragma once
// A private data folder per test (LOCALAPPDATA pointed at a fresh temporary folder) and sample helpers.

#include "platform/Environment.h"
#include "support/SampleBuilder.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vantrel::test {

class TDataFolder {
public:
    TDataFolder() : FFolder("vantrel-records")
    {
        FOld = GetEnv("LOCALAPPDATA");
        SetEnv("LOCALAPPDATA", FFolder.Path());
    }
    // Back as it was; a variable that was not set comes back empty, which reads the same.
    ~TDataFolder() { SetEnv("LOCALAPPDATA", FOld); }
    TDataFolder(const TDataFolder&) = delete;
    TDataFolder& operator=(const TDataFolder&) = delete;

    const std::string& Path() const { return FFolder.Path(); }
    std::string Flights(const std::string& name) const { return Path() + "/MSFSVantrelFMX/Flights/" + name; }
    std::string Tracks(const std::string& name) const { return Path() + "/MSFSVantrelFMX/Tracks/" + name; }

private:
    TTempFolder FFolder;
    std::string FOld;
};

// A sample as the simulator delivers it: the texts are its 8-bit bytes, cut at the field sizes.
inline TAircraftData RawSample(const std::string& number, const std::string& departure, const std::string& destination,
                               double lat = 48.0, double lon = 2.0)
{
    TAircraftData d{};
    SetRecordText(d.FlightNumber, number);
    SetRecordText(d.DepartureAirport, departure);
    SetRecordText(d.DestinationAirport, destination);
    d.Latitude = lat;
    d.Longitude = lon;
    return d;
}

inline TAircraftSample Sample(const std::string& number, const std::string& departure, const std::string& destination,
                              double lat = 48.0, double lon = 2.0)
{
    return Decoded(RawSample(number, departure, destination, lat, lon));
}

inline TAircraftSample At(double lat, double lon)
{
    return Sample("", "", "", lat, lon);
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace vantrel::test
