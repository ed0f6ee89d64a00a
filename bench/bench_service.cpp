// The cost the live position adds to a pump tick while the pilot is reported: the document built from
// the sample and the flight state, written out, and handed to a request thread of its own. The service
// answers at once here, so what is measured is the pump's side alone (target: under 50 us).

#include "companion/FlightTracking.h"
#include "companion/NullShellView.h"
#include "companion/RemoteFlightLifecycle.h"
#include "companion/RouteDisplay.h"
#include "map/NullMapPage.h"
#include "platform/Clock.h"
#include "service/VantrelAccount.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace vantrel;

// A service that accepts everything at once, and gives a session to any login.
class TInstantService final : public IHttpTransport {
public:
    THttpAnswer PostForm(const std::string& url, const THttpForm&, const THttpOptions&) override
    {
        if (url.size() >= 9 && url.compare(url.size() - 9, 9, "login.php") == 0)
            return {true, 200, R"({"ok":true,"token":")" + std::string(kTokenLength, 'T') + R"("})"};
        return {true, 200, R"({"ok":true})"};
    }
};

void BM_LivePositionHandedToItsRequest(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "vantrel-bench-service";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    setenv("LOCALAPPDATA", data.c_str(), 1);

    TVantrelAccount account((data / "settings.ini").string(), std::make_shared<TInstantService>(), data.string());
    std::string message;
    if (!account.Login("bench@vantrel.test", "bench", message)) {
        state.SkipWithError("login");
        return;
    }
    TNullShellView view;
    TSteppedClock clock;
    TNullMapPage map;
    TAirportDatabase airports;
    TFlightTracking tracking(view, clock, map, airports);
    TRouteDisplay routes(view, clock, map, airports, tracking);
    TResultQueue results;
    TRemoteFlightLifecycle life(account, tracking, view, results, clock);
    life.SetAccountValidated(true);
    TRouteCacheState route;
    route.FCurrentEfbDeparture = "LFPO";
    route.FCurrentEfbDestination = "LFBO";
    routes.TakeRoute(route);

    TAircraftSample sample{};
    sample.SetTitle("Airbus A321neo Air France");
    sample.SetATCId("F-GTAZ");
    sample.SetFlightNumber("AF6124");
    sample.SetAirline("Air France");
    sample.Latitude = 47.0;
    sample.Longitude = 1.9;
    sample.Altitude = 35000;
    sample.AltitudeAGL = 34500;
    sample.Heading = 200;
    sample.GroundSpeed = 440;
    sample.Airspeed = 270;

    int sent = 0;
    for (auto _ : state) {
        life.SendLivePosition(sample);
        if (++sent % 64 == 0) {
            // Not part of a tick: a real pump sends one every 15 s, so its requests never pile up.
            state.PauseTiming();
            account.Background().WaitIdle(10000);
            state.ResumeTiming();
        }
    }
    account.Background().WaitIdle(10000);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LivePositionHandedToItsRequest)->Unit(benchmark::kMicrosecond);

} // namespace
