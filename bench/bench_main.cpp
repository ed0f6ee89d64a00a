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
#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

// Per thread: the files' writer thread allocates as it pleases, the sample path must not.
thread_local long gAllocations = 0;

} // namespace

// Counts the allocations of each thread so the benchmark can show that the sample path makes none.
void* operator new(std::size_t n)
{
    ++gAllocations;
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
    return gAllocations;
}

void RunLongFlightChain(const std::string& airportsFile);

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
    const long before = gAllocations;
    for (auto _ : state) {
        sim.DispatchMessage(recv, static_cast<uint32_t>(msg.size()));
        benchmark::DoNotOptimize(sink);
    }
    state.counters["allocations_per_sample"] =
        double(gAllocations - before) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_DispatchAircraftSample);

struct TRunnerFigures {
    double Speed = 0;       // simulated seconds per wall second
    long PeakRssKb = 0;     // peak resident memory of flightrun
    std::string TrackStart; // first line of the flight's track file
};

// Runs flightrun on a scenario under /usr/bin/time and reads its summary line and peak memory.
TRunnerFigures RunFlight(const std::string& scenario)
{
    TRunnerFigures r;
    const std::string bin = std::filesystem::path(VANTREL_BIN_DIR).string();
    // A folder of its own, so that two benchmark runs at the same time do not share one data folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return r;
    const std::filesystem::path dataDir = pattern;
    const std::string cmd = "/usr/bin/time -f 'peak_rss_kb=%M' '" + bin + "/flightrun' --scenario '" + scenario +
                            "' --max-sim-seconds 40000 --data-dir '" + dataDir.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char line[1024];
    std::string summary;
    while (std::fgets(line, sizeof line, p)) {
        if (std::strstr(line, "sim_seconds="))
            summary = line;
        if (const char* m = std::strstr(line, "peak_rss_kb="))
            r.PeakRssKb = std::atol(m + 12);
    }
    pclose(p);
    std::printf("%s", summary.c_str());
    double simSeconds = 0, wallSeconds = 0;
    if (const char* s = std::strstr(summary.c_str(), "sim_seconds="))
        simSeconds = std::atof(s + 12);
    if (const char* w = std::strstr(summary.c_str(), "wall_seconds="))
        wallSeconds = std::atof(w + 13);
    r.Speed = wallSeconds > 0 ? simSeconds / wallSeconds : 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "MSFSVantrelFMX" / "Tracks", ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::getline(in, r.TrackStart);
        if (r.TrackStart.rfind("\xEF\xBB\xBF", 0) == 0)
            r.TrackStart.erase(0, 3);
        if (!r.TrackStart.empty() && r.TrackStart.back() == '\r')
            r.TrackStart.pop_back();
    }
    std::filesystem::remove_all(dataDir);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string airports = std::string(VANTREL_BIN_DIR) + "/airports_world.dat";
    RunLongFlightChain(std::filesystem::exists(airports) ? airports : std::string());
    const TRunnerFigures one = RunFlight(std::string(VANTREL_SCENARIO_DIR) + "/airline_1h.json");
    const TRunnerFigures ten = RunFlight(std::string(VANTREL_BENCH_SCENARIO_DIR) + "/airline_10h.json");
    std::printf("flightrun, one-hour flight (departure LFPO 48.7295,2.3590): %.0f x real time, peak %.1f MB, track "
                "starts at %s\n",
                one.Speed, double(one.PeakRssKb) / 1024, one.TrackStart.c_str());
    std::printf("flightrun, ten-hour flight: %.0f x real time (%.2f of the one-hour figure), peak %.1f MB, track "
                "starts at %s\n",
                ten.Speed, one.Speed > 0 ? ten.Speed / one.Speed : 0.0, double(ten.PeakRssKb) / 1024,
                ten.TrackStart.c_str());
    return 0;
}
