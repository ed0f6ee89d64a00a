// Benchmarks of the simulator link: the cost of one aircraft sample from the raw message to its handler
// (with an allocation count, since that path must not allocate) and how fast the headless runner flies
// the one-hour scenario compared with real time.

#include "platform/Clock.h"
#include "sim/SimConnectManager.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long> gAllocations{0};

} // namespace

// Counts every allocation of the process so the benchmark can show that the sample path makes none.
void* operator new(std::size_t n)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    return operator new(n);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// Allocations so far, for the other benchmark files.
long BenchAllocationCount()
{
    return gAllocations.load(std::memory_order_relaxed);
}

namespace {

using namespace vantrel;

std::vector<unsigned char> SampleMessage()
{
    std::vector<unsigned char> msg(40 + sizeof(TAircraftData), 0);
    TSimConnectRecv head{static_cast<uint32_t>(msg.size()), 1, 8};
    std::memcpy(msg.data(), &head, sizeof head);
    const uint32_t request = 1, object = 1, entry = 1, outOf = 1;
    std::memcpy(msg.data() + 12, &request, 4);
    std::memcpy(msg.data() + 16, &object, 4);
    std::memcpy(msg.data() + 28, &entry, 4);
    std::memcpy(msg.data() + 32, &outOf, 4);
    TAircraftData data{};
    data.Latitude = 43.6;
    data.Longitude = 1.36;
    data.Altitude = 35000;
    data.GroundSpeed = 450;
    std::strcpy(data.Title, "Airbus A320 Neo");
    std::memcpy(msg.data() + 40, &data, sizeof data);
    return msg;
}

void BM_DispatchAircraftSample(benchmark::State& state)
{
    TSystemClock clock;
    TSimConnectManager sim(clock);
    double sink = 0;
    sim.OnAircraftData = [&sink](const TAircraftSample& d) { sink += d.Altitude; };
    sim.OnDebugMessage = [](const std::string&) {};
    const auto msg = SampleMessage();
    const auto* recv = reinterpret_cast<const TSimConnectRecv*>(msg.data());
    const long before = gAllocations.load();
    for (auto _ : state) {
        sim.DispatchMessage(recv, static_cast<uint32_t>(msg.size()));
        benchmark::DoNotOptimize(sink);
    }
    state.counters["allocations_per_sample"] =
        double(gAllocations.load() - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_DispatchAircraftSample);

// Runs flightrun on a scenario and returns simulated seconds / wall seconds from its summary line.
double RunnerSpeed(const std::string& scenario)
{
    const std::string bin = std::filesystem::path(VANTREL_BIN_DIR).string();
    const std::string dataDir = (std::filesystem::temp_directory_path() / "vantrel-bench-data").string();
    std::filesystem::remove_all(dataDir);
    const std::string cmd = "'" + bin + "/flightrun' --scenario '" + scenario + "' --data-dir '" + dataDir + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return 0;
    char line[1024];
    std::string last;
    while (std::fgets(line, sizeof line, p))
        last = line;
    pclose(p);
    std::printf("%s", last.c_str());
    double simSeconds = 0, wallSeconds = 0;
    if (const char* s = std::strstr(last.c_str(), "sim_seconds="))
        simSeconds = std::atof(s + 12);
    if (const char* w = std::strstr(last.c_str(), "wall_seconds="))
        wallSeconds = std::atof(w + 13);
    return wallSeconds > 0 ? simSeconds / wallSeconds : 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string scenario = std::string(VANTREL_SCENARIO_DIR) + "/airline_1h.json";
    const double speed = RunnerSpeed(scenario);
    std::printf("flightrun on airline_1h.json: %.0f x real time\n", speed);
    return 0;
}
