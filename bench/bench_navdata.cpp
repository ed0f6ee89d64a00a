// Benchmarks of the airport database on the world file: one full load, the heap a loaded table holds,
// and the map's nearby list (180 NM, at most 180 airports) around a busy area.

#include "navdata/AirportDatabase.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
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

long MinorPageFaults()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void BM_AirportLoadWorld(benchmark::State& state)
{
    const std::string path = WorldFile();
    if (path.empty()) {
        state.SkipWithError("airports_world.dat absent");
        return;
    }
    // Each load touches fresh memory, as the app's single load at start does: its page faults are part of
    // the figure, and counted beside it.
    const long faultsBefore = MinorPageFaults();
    for (auto _ : state) {
        TAirportDatabase db;
        db.LoadFromFile(path);
        benchmark::DoNotOptimize(db.AirportCount());
    }
    state.counters["page_faults_per_load"] =
        double(MinorPageFaults() - faultsBefore) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_AirportLoadWorld)->Unit(benchmark::kMillisecond);

// The heap in use (small blocks and mapped large ones) as the allocator counts it.
double HeapInUseMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

void BM_AirportWorldMemory(benchmark::State& state)
{
    const std::string path = WorldFile();
    if (path.empty()) {
        state.SkipWithError("airports_world.dat absent");
        return;
    }
    double held = 0;
    for (auto _ : state) {
        const double before = HeapInUseMb();
        TAirportDatabase db;
        db.LoadFromFile(path);
        held = HeapInUseMb() - before;
        benchmark::DoNotOptimize(db.AirportCount());
    }
    state.counters["held_MB"] = held;
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_AirportWorldMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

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
