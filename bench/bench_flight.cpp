// One aircraft sample through the whole per-sample chain of the orchestrator, from the decoding of the
// simulator's record on, in cruise during an active flight (telemetry line every second, recovery record,
// track and live files every 5 s), with the allocations counted: apart from those file writes the chain
// must not allocate.

#include "companion/FlightCompanion.h"
#include "companion/NullShellView.h"
#include "companion/ShellView.h"
#include "map/NullMapPage.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"
#include "sim/SimRecords.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

long BenchAllocationCount();

namespace {

using namespace vantrel;

TAircraftData CruiseSample()
{
    TAircraftData d{};
    std::strcpy(d.Title, "Airbus A321neo Air France");
    std::strcpy(d.FlightNumber, "AF6124");
    std::strcpy(d.DepartureAirport, "LFPO");
    std::strcpy(d.DestinationAirport, "LFBO");
    d.Latitude = 47.0;
    d.Longitude = 1.9;
    d.Altitude = 35000;
    d.AltitudeAGL = 34500;
    d.Heading = 200;
    d.GroundSpeed = 440;
    d.Airspeed = 270;
    d.GForce = 1;
    d.FuelWeightLbs = 15000;
    d.TotalWeightLbs = 160000;
    d.EmptyWeightLbs = 110000;
    d.MaxZeroFuelWeightLbs = 165345;
    d.GearHandle = 0;
    d.EngineCombustion1 = d.EngineCombustion2 = 1;
    return d;
}

void BM_CruiseSampleThroughTheChain(benchmark::State& state)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("vantrel-bench-flight-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("LOCALAPPDATA", data.c_str(), 1);

    TNullShellView view;
    TSteppedClock clock;
    TNullMapPage map;
    TCompanionOptions options;
    options.AirportsFile = std::string(); // no database: the cruise does not search runways
    TFlightCompanion companion(view, clock, map, options);
    TAircraftData d = CruiseSample();
    TAircraftSample sample;
    constexpr uint64_t kSampleMs = 33; // every second frame at 60 frames/s
    // Readiness (8 s) and the airborne watch (30 s) make the flight active.
    for (int i = 0; i < 45000 / int(kSampleMs); ++i) {
        clock.Advance(kSampleMs);
        d.Latitude -= 0.00006;
        DecodeAircraftSample(d, sample);
        companion.HandleAircraftData(sample);
    }
    if (!IsFlightActive(companion.FlightState().Activity)) {
        state.SkipWithError("the flight did not become active");
        return;
    }
    const long before = BenchAllocationCount();
    long allocatingSamples = 0;
    for (auto _ : state) {
        clock.Advance(kSampleMs);
        d.Latitude -= 0.00006; // about 440 kt
        const long start = BenchAllocationCount();
        DecodeAircraftSample(d, sample);
        companion.HandleAircraftData(sample);
        allocatingSamples += BenchAllocationCount() != start ? 1 : 0;
    }
    const double samples = double(std::max<int64_t>(1, state.iterations()));
    state.counters["allocations_per_sample"] = double(BenchAllocationCount() - before) / samples;
    // Only the samples that write a telemetry line or a file may allocate: about 1 in 30.
    state.counters["allocating_sample_share"] = double(allocatingSamples) / samples;
    state.counters["sim_seconds"] = samples * kSampleMs / 1000.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_CruiseSampleThroughTheChain)->Iterations(20000);

} // namespace
