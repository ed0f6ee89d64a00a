// The per-sample chain over a long cruise, with a ready map and the world airport database: the cost of
// one sample at several points of the flight (so a cost that grows with the flight shows), the
// allocations per sample and the worst single sample.

#include "companion/FlightCompanion.h"
#include "companion/NullShellView.h"
#include "map/MapBrowser.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"
#include "sim/SimRecords.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

long BenchAllocationCount();

namespace {

using namespace vantrel;

// A page that is ready and takes every call without running it.
class TReadyMapPage final : public IMapBrowser {
public:
    bool Ready() const override { return true; }
    void RunScript(std::string_view script) override { FBytes += script.size(); }
    bool Exists() const override { return true; }
    std::string CurrentUrl() const override { return "about:blank"; }
    std::size_t FBytes = 0;
};

double ThreadCpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

TAircraftData Cruise()
{
    TAircraftData d{};
    std::strcpy(d.Title, "Airbus A321neo Air France");
    std::strcpy(d.FlightNumber, "AF6124");
    std::strcpy(d.DepartureAirport, "LFPO");
    std::strcpy(d.DestinationAirport, "LFBO");
    d.Latitude = 48.7;
    d.Longitude = 2.3;
    d.Altitude = 35000;
    d.AltitudeAGL = 34500;
    d.Heading = 270;
    d.GroundSpeed = 440;
    d.Airspeed = 270;
    d.GForce = 1;
    d.FuelWeightLbs = 60000;
    d.TotalWeightLbs = 160000;
    d.EmptyWeightLbs = 110000;
    d.MaxZeroFuelWeightLbs = 165345;
    d.EngineCombustion1 = d.EngineCombustion2 = 1;
    d.PayloadStationCount = 2;
    std::strcpy(d.PayloadStationNames[0], "Pilot");
    d.PayloadStationWeights[0] = 190;
    std::strcpy(d.PayloadStationNames[1], "Economy Class");
    d.PayloadStationWeights[1] = 23940;
    d.PayloadStationObjects[1] = 126;
    return d;
}

} // namespace

// Prints one row per checkpoint of a ten-hour cruise: median and mean CPU per sample over the next
// 3000 samples, allocations per sample, and the worst wall time of a single sample so far.
void RunLongFlightChain(const std::string& airportsFile)
{
    // A folder of this run's own: two benchmark runs side by side must not clear each other's files.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vantrel-bench-long-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("LOCALAPPDATA", data.c_str(), 1);

    TNullShellView view;
    TSteppedClock clock;
    TReadyMapPage map;
    TCompanionOptions options;
    options.AirportsFile = airportsFile;
    options.BackgroundFileWrites = true; // as in the window: the files are written on their own thread
    auto owned = std::make_unique<TFlightCompanion>(view, clock, map, options);
    TFlightCompanion& companion = *owned;
    TAircraftData d = Cruise();
    TAircraftSample sample;
    constexpr uint64_t kSampleMs = 33;
    const double kDegPerSample = 440.0 / 3600.0 / 60.0 * kSampleMs / 1000.0; // westbound along a parallel
    // VANTREL_CHAIN_HOURS=<h> stops after the first checkpoint past h (a short run for a profiler).
    const char* lastHoursText = std::getenv("VANTREL_CHAIN_HOURS");
    const double lastHours = lastHoursText ? std::atof(lastHoursText) : 100;
    const double checkpointsHours[] = {0.1, 1, 3, 6, 9.5};
    double worstMs = 0, worstCpuMs = 0, worstPumpMs = 0, worstPumpCpuMs = 0, lastCpu = 0;
    long sampleAllocations = 0;
    uint64_t simMs = 0;
    std::printf("chain, cruise with ready map and %s:\n",
                airportsFile.empty() ? "no airport database" : "the world airport database");
    // The thread clock's own cost is inside every sample's figure: shown apart, as the median of an empty
    // interval, so the chain's share can be read.
    std::vector<double> empty;
    for (int i = 0; i < 20000; ++i) {
        const double c0 = ThreadCpuMicros();
        empty.push_back(ThreadCpuMicros() - c0);
    }
    std::nth_element(empty.begin(), empty.begin() + empty.size() / 2, empty.end());
    std::printf("  (each sample's CPU figure includes the thread clock's own cost: median %.2f us)\n",
                empty[empty.size() / 2]);
    // "worst pump" is the wall time of one pump tick, with its wait for the writer thread: a write is on
    // disk within a save period of the program's clock, and this clock runs thousands of times faster
    // than the disk, so that wait is the disk's. Its CPU figure is the pump's own work.
    std::printf("  %-8s %14s %12s %14s %16s %13s %14s %18s\n", "flight", "median us CPU", "mean us CPU",
                "allocs/sample", "worst sample ms", "worst CPU ms", "worst pump ms", "worst pump CPU ms");
    auto step = [&]() {
        clock.Advance(kSampleMs);
        simMs += kSampleMs;
        d.Longitude -= kDegPerSample / std::cos(d.Latitude * 3.14159265358979 / 180);
        if (d.Longitude < -179)
            d.Longitude += 358;
        const long a0 = BenchAllocationCount();
        const double c0 = ThreadCpuMicros();
        const auto w0 = std::chrono::steady_clock::now();
        DecodeAircraftSample(d, sample);
        companion.HandleAircraftData(sample);
        lastCpu = ThreadCpuMicros() - c0;
        sampleAllocations += BenchAllocationCount() - a0;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        worstMs = std::max(worstMs, ms);
        worstCpuMs = std::max(worstCpuMs, lastCpu / 1000);
        // The window's pump tick between samples (it takes the file writes' outcomes; with this clock far
        // ahead of the disk it also waits for writes older than a save period).
        const double pc0 = ThreadCpuMicros();
        const auto p0 = std::chrono::steady_clock::now();
        companion.PumpTimerTick();
        worstPumpMs = std::max(
            worstPumpMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p0).count());
        worstPumpCpuMs = std::max(worstPumpCpuMs, (ThreadCpuMicros() - pc0) / 1000);
    };
    std::vector<double> cpu;
    for (const double hours : checkpointsHours) {
        while (double(simMs) < hours * 3600e3)
            step();
        cpu.clear();
        sampleAllocations = 0;
        for (int i = 0; i < 3000; ++i) {
            step();
            cpu.push_back(lastCpu);
        }
        const double allocs = double(sampleAllocations) / 3000.0;
        double sum = 0;
        for (double c : cpu)
            sum += c;
        std::nth_element(cpu.begin(), cpu.begin() + cpu.size() / 2, cpu.end());
        std::printf("  %6.1f h %14.2f %12.2f %14.2f %16.2f %13.2f %14.2f %18.2f\n", hours, cpu[cpu.size() / 2],
                    sum / double(cpu.size()), allocs, worstMs, worstCpuMs, worstPumpMs, worstPumpCpuMs);
        std::fflush(stdout);
        if (hours >= lastHours)
            break;
    }
    if (!IsFlightActive(companion.FlightState().Activity))
        std::printf("  (the flight did not become active)\n");
    owned.reset(); // its writer thread finishes before the folder goes
    std::filesystem::remove_all(data);
}
