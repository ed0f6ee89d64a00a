// Benchmarks of the airport database on the world file: one full load, and the map's nearby list
// (180 NM, at most 180 airports) around a busy area.

#include "navdata/AirportDatabase.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using namespace vantrel;

std::string WorldFile()
{
    // The copy beside the binaries first, else the shared data folder beside the checkout.
    const std::filesystem::path candidates[] = {std::filesystem::path(VANTREL_BIN_DIR) / "airports_world.dat",
                                                std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "shared" /
                                                    "data" / "airports_world.dat"};
    for (const auto& p : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec))
            return p.string();
    }
    return {};
}

void BM_AirportLoadWorld(benchmark::State& state)
{
    const std::string path = WorldFile();
    if (path.empty()) {
        state.SkipWithError("airports_world.dat absent");
        return;
    }
    for (auto _ : state) {
        TAirportDatabase db;
        db.LoadFromFile(path);
        benchmark::DoNotOptimize(db.AirportCount());
    }
}
BENCHMARK(BM_AirportLoadWorld)->Unit(benchmark::kMillisecond);

void BM_AirportNearbyJson(benchmark::State& state, double lat, double lon)
{
    const std::string path = WorldFile();
    if (path.empty()) {
        state.SkipWithError("airports_world.dat absent");
        return;
    }
    TAirportDatabase db;
    db.LoadFromFile(path);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string json = db.NearbyAsJson(lat, lon, 180, 180);
        bytes = json.size();
        benchmark::DoNotOptimize(json.data());
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_AirportNearbyJson, paris, 49.0, 2.5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AirportNearbyJson, chicago, 41.98, -87.9)->Unit(benchmark::kMicrosecond);

} // namespace
