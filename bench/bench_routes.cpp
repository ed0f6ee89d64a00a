// The route and traffic work of the core: a cruise sample with a 300-point EFB route held (route banner,
// assistant, descent advisor and dashboard included; allocations counted), the remaining distance along
// a 2,000-point route, and one traffic cycle of 200 aircraft from the simulator's records to the page
// calls and the panel's rows.

#include "companion/FlightCompanion.h"
#include "companion/NullShellView.h"
#include "companion/TrafficFeed.h"
#include "flight/RouteBanner.h"
#include "map/MapBrowser.h"
#include "platform/Clock.h"
#include "sim/AircraftSample.h"
#include "sim/SimRecords.h"
#include "sim/TrafficSample.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

long BenchAllocationCount();

namespace {

using namespace vantrel;

// A page that is ready and keeps only the size of what it is handed.
class TCountingMap final : public IMapBrowser {
public:
    bool Ready() const override { return true; }
    void RunScript(std::string_view script) override
    {
        ++Calls;
        Bytes += script.size();
    }
    bool Exists() const override { return true; }
    std::string CurrentUrl() const override { return {}; }
    long Calls = 0;
    std::size_t Bytes = 0;
};

// An assistant card that only counts what it is shown.
class TCountingAssistantCard final : public IFlightAssistantView {
public:
    void ShowAssistant(const TAssistantCardContent& content) override { Bytes += content.Status.size(); }
    void BringCardsToFront() override {}
    std::size_t Bytes = 0;
};

std::string RouteJson(int points)
{
    std::string legs;
    for (int i = 0; i < points; ++i) {
        char leg[160];
        std::snprintf(leg, sizeof leg, R"(%s{"ident":"WP%03d","lat":%.6f,"lon":%.6f,"resolved":true,"bearing":12.5})",
                      i ? "," : "", i, 48.7 - i * 0.02, 2.3 - i * 0.004);
        legs += leg;
    }
    return R"({"departure":"LFPO","destination":"LFBO","depLat":48.72,"depLon":2.38,"destLat":43.63,"destLon":1.37,"legs":[)" +
           legs + "]}";
}

void BM_CruiseSampleWithA300PointRoute(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantrel-bench-routes";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("LOCALAPPDATA", data.c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", data.c_str(), 1);

    TNullShellView view;
    TSteppedClock clock;
    TCountingMap map;
    // The world airports beside the benchmark when present: the descent advisor then finds the destination.
    TFlightCompanion companion(view, clock, map);
    TCountingAssistantCard card;
    companion.SetAssistantView(&card);
    TAircraftSample sample{};
    sample.SetTitle("Airbus A321neo Air France");
    sample.SetFlightNumber("AF6124");
    sample.SetDepartureAirport("LFPO");
    sample.SetDestinationAirport("LFBO");
    sample.Latitude = 47.0;
    sample.Longitude = 1.9;
    sample.Altitude = 35000;
    sample.AltitudeAGL = 34500;
    sample.GroundSpeed = 440;
    sample.Airspeed = 270;
    sample.OnGround = false;
    companion.HandleEfbRouteJson(RouteJson(300));
    // The first samples read the route once and look the airports up.
    for (int i = 0; i < 100; ++i) {
        clock.Advance(33);
        sample.Latitude -= 0.00006;
        companion.HandleAircraftData(sample);
    }
    const long before = BenchAllocationCount();
    long allocatingSamples = 0;
    for (auto _ : state) {
        clock.Advance(33);
        sample.Latitude -= 0.00006;
        const long start = BenchAllocationCount();
        companion.HandleAircraftData(sample);
        allocatingSamples += BenchAllocationCount() != start ? 1 : 0;
    }
    const double samples = double(std::max<int64_t>(1, state.iterations()));
    state.counters["allocations_per_sample"] = double(BenchAllocationCount() - before) / samples;
    state.counters["allocating_sample_share"] = double(allocatingSamples) / samples;
    state.counters["page_calls_per_sample"] = double(map.Calls) / double(state.iterations() + 100);
    state.counters["airports"] = double(companion.AirportDB().Airports().size());
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_CruiseSampleWithA300PointRoute)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_RemainingRouteDistanceOn2000Points(benchmark::State& state)
{
    const auto line = BuildRoutePolyline(RouteJson(2000));
    if (line.size() < 2000) {
        state.SkipWithError("route line too short");
        return;
    }
    double lat = 45.0, d = 0;
    for (auto _ : state) {
        lat -= 0.00001;
        RemainingRouteDistanceNm(line, lat, 1.6, d);
        benchmark::DoNotOptimize(d);
    }
    state.counters["points"] = double(line.size());
}
BENCHMARK(BM_RemainingRouteDistanceOn2000Points)->Unit(benchmark::kMicrosecond);

void BM_TrafficCycleOf200Aircraft(benchmark::State& state)
{
    TCountingMap map;
    TTrafficFeed feed(map);
    TAircraftSample user{};
    user.Latitude = 43.44;
    user.Longitude = 5.21;
    const TLastSample last{true, &user};
    static TTrafficData t[200];
    for (int i = 0; i < 200; ++i) {
        t[i] = TTrafficData{};
        t[i].Latitude = 43.0 + i * 0.005;
        t[i].Longitude = 5.0 + i * 0.004;
        t[i].Altitude = 1000 + i * 100;
        t[i].GroundSpeed = 250;
        t[i].EngineType = 1;
        t[i].EngineCount = 2;
        std::snprintf(t[i].Title, sizeof t[i].Title, "Airbus A320neo AI %d", i);
        std::strcpy(t[i].ATCId, "F-GKXA");
        std::strcpy(t[i].Airline, "Air France");
        std::strcpy(t[i].TrafficState, "enroute");
    }
    TTrafficSample sample;
    uint64_t now = 0;
    for (auto _ : state) {
        now += 2000;
        for (uint32_t i = 0; i < 200; ++i) {
            DecodeTrafficSample(t[i], sample); // as the session does for each record
            feed.HandleTrafficData(100 + i, i + 1, 200, sample, last, now);
        }
        feed.PurgeRemovedTrafficRows(now);
    }
    state.counters["rows"] = double(feed.Panel().Rows().size());
    state.counters["page_calls_per_cycle"] = double(map.Calls) / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_TrafficCycleOf200Aircraft)->Unit(benchmark::kMicrosecond);

} // namespace
