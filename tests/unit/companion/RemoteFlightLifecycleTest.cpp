// The flight on the web service: start and finish leave the UI thread at once, their answers are applied
// when the results are drained, in the order asked, with the status line, the warning box, the caption
// and the error log the pilot expects.
#include "RecordingMapBrowser.h"
#include "RecordingShellView.h"
#include "support/TempFolder.h"
#include "unit/platform/EnvGuard.h"

#include "companion/FlightTracking.h"
#include "companion/RemoteFlightLifecycle.h"
#include "companion/RouteDisplay.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "util/ProductInfo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace vantrel::test {
namespace {

// Returned by the scripted login; no test here checks its content.
const std::string kToken(56, 'T');

// A service whose answers the test chooses per endpoint, and which can hold an endpoint's answers
// until the test lets them go.
class TScriptedService final : public IHttpTransport {
public:
    THttpAnswer PostForm(const std::string& url, const THttpForm& fields, const THttpOptions&) override
    {
        const std::string endpoint = url.substr(url.rfind('/') + 1);
        std::unique_lock lock(FLock);
        // Each request is recorded before any hold applies, so WaitForRequest can see a request
        // whose answer is still held.
        FRequests.push_back({endpoint, fields});
        FChanged.notify_all();
        // Blocks the worker thread while its endpoint is held, until Release wakes it. The lock is
        // released during the wait, so the test thread can still call Hold, Release and Sent.
        FChanged.wait(lock, [&] { return !FHeld.count(endpoint); });
        auto it = FAnswers.find(endpoint);
        // An endpoint with no scripted answer gets a successful 200 whose body has ok set to true.
        return it != FAnswers.end() ? it->second : THttpAnswer{true, 200, R"({"ok":true})"};
    }

    void Answer(const std::string& endpoint, THttpAnswer answer)
    {
        std::lock_guard lock(FLock);
        FAnswers[endpoint] = std::move(answer);
    }
    // Applies to any request to this endpoint, including ones already waiting, until Release.
    void Hold(const std::string& endpoint)
    {
        std::lock_guard lock(FLock);
        FHeld.insert(endpoint);
    }
    void Release(const std::string& endpoint)
    {
        std::lock_guard lock(FLock);
        FHeld.erase(endpoint);
        FChanged.notify_all();
    }
    // The payload fields sent to an endpoint so far, in order.
    std::vector<std::string> Sent(const std::string& endpoint, const std::string& field = "payload")
    {
        std::lock_guard lock(FLock);
        std::vector<std::string> out;
        for (const auto& r : FRequests)
            if (r.first == endpoint)
                for (const auto& f : r.second)
                    if (f.first == field)
                        out.push_back(f.second);
        return out;
    }
    // Returns false if fewer than `count` requests reach the endpoint within 10 s, so a stuck
    // worker fails the test instead of hanging it.
    bool WaitForRequest(const std::string& endpoint, std::size_t count)
    {
        std::unique_lock lock(FLock);
        return FChanged.wait_for(lock, std::chrono::seconds(10), [&] {
            std::size_t n = 0;
            for (const auto& r : FRequests)
                n += r.first == endpoint;
            return n >= count;
        });
    }

private:
    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<std::pair<std::string, THttpForm>> FRequests;
    std::map<std::string, THttpAnswer> FAnswers;
    std::set<std::string> FHeld;
};

class RemoteFlightLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Env.Set("LOCALAPPDATA", Folder.Path());
        // The answers are scripted before Login, because Login posts to login.php through this
        // same service.
        Service->Answer("login.php", {true, 200, R"({"ok":true,"token":")" + kToken + R"(","email":"p@v.test"})"});
        Service->Answer("flight_start.php", {true, 200, R"({"ok":true,"flight_id":77})"});
        Service->Answer("flight_finish.php", {true, 200, R"({"ok":true,"updated":true,"landing_icao":"lfpg"})"});
        std::string message;
        // An ASSERT in SetUp stops the test if the scripted login is not accepted.
        ASSERT_TRUE(Account.Login("p@v.test", "secret", message)) << message;
        // Without a validated account nothing is sent, as the last test shows.
        Life.SetAccountValidated(true);
        TRouteCacheState route;
        route.FLastEfbRouteJson = R"({"origin":"LFBO","destination":"LFPG"})";
        route.FCurrentEfbDeparture = "LFBO";
        route.FCurrentEfbDestination = "LFPG";
        // Gives the route cache the EFB route JSON that a start sends and that later route updates
        // are compared against.
        Routes.TakeRoute(route);
        Sample.SetTitle("Airbus A320");
        Sample.Latitude = 43.6;
        Sample.Longitude = 1.36;
    }
    void TearDown() override
    {
        // Held answers are released so no worker stays blocked. The background work then gets up
        // to 5 s to finish before the members it uses are destroyed.
        Service->Release("flight_start.php");
        Service->Release("flight_finish.php");
        Account.Background().WaitIdle(5000);
    }

    // Drains the results until the condition holds (the worker answers on its own time).
    template <typename F>
    bool DrainUntil(F done)
    {
        // At most 1000 rounds of 5 ms, about 5 s in all, draining results each round; the
        // condition is checked once more at the end.
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Results.Drain();
        }
        return done();
    }
    const TRemoteFlightState& Remote() { return Life.Flight(); }

    TTempFolder Folder{"vantrel-remote-flight"};
    TEnvGuard Env;
    std::shared_ptr<TScriptedService> Service = std::make_shared<TScriptedService>();
    // Members are built in declaration order, so Service exists before Account, and Tracking and
    // Routes exist before Life takes them.
    TVantrelAccount Account{Folder.File("settings.ini"), Service, Folder.Path()};
    TRecordingShellView View;
    // The local time of this clock is what the finish error log stamps, as the refused-finish test
    // checks.
    TSteppedClock Clock{1000, TLocalDateTime{2025, 6, 1, 10, 0, 0, 0, 120}};
    TRecordingMapBrowser Map;
    TAirportDatabase Airports;
    TFlightTracking Tracking{View, Clock, Map, Airports};
    TRouteDisplay Routes{View, Clock, Map, Airports, Tracking};
    TResultQueue Results;
    TRemoteFlightLifecycle Life{Account, Tracking, View, Results, Clock};
    TAircraftSample Sample{};
};

TEST_F(RemoteFlightLifecycleTest, StartLeavesAtOnceAndItsAnswerIsAppliedWhenDrained)
{
    Service->Hold("flight_start.php");
    Life.StartRemoteFlight(Sample); // returns while the service holds the answer
    ASSERT_TRUE(Service->WaitForRequest("flight_start.php", 1));
    // While the request is out, the start is pending and no flight id is known yet.
    EXPECT_TRUE(Remote().FRemoteFlightStartPending);
    EXPECT_EQ(Remote().FRemoteFlightId, 0);
    // A second trigger during the request opens nothing more.
    Life.StartRemoteFlight(Sample);
    Service->Release("flight_start.php");
    // The answer is applied only by Drain on this thread, after the held request is released.
    ASSERT_TRUE(DrainUntil([&] { return Remote().FRemoteFlightId == 77; }));
    EXPECT_FALSE(Remote().FRemoteFlightStartPending);
    // The route sent with the start is remembered, so later route updates can skip it.
    EXPECT_EQ(Remote().FLastRemotePlanJson, Tracking.Route().FLastEfbRouteJson);
    EXPECT_EQ(View.Status(), "VOL SUR SUIVI WEB ACTIF - #77");
    EXPECT_EQ(View.StatusColour, kColourServiceOk);
    EXPECT_EQ(View.Caption, kProductCaptionWebTracked);
    // Only one start request reached the service, despite two triggers.
    EXPECT_EQ(Service->Sent("flight_start.php").size(), 1u);
}

TEST_F(RemoteFlightLifecycleTest, FinishAskedDuringTheStartWaitsAndClosesTheIdItGives)
{
    Service->Hold("flight_start.php");
    Life.StartRemoteFlight(Sample);
    ASSERT_TRUE(Service->WaitForRequest("flight_start.php", 1));
    // A finish asked while the start is still out is not sent yet.
    Life.FinishRemoteFlight(Sample, TRemoteFinishArgs{"14R", 3, 1, 0.2, 3600, 1000, {}, false, 0});
    // A short pause, so that a finish sent too early would have time to show up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Service->Sent("flight_finish.php").empty());
    Service->Release("flight_start.php");
    // Once the start's id arrives, the waiting finish goes out with that id.
    ASSERT_TRUE(DrainUntil([&] { return Remote().FRemoteFlightClosedForCurrentFlight; }));
    const std::vector<std::string> finishes = Service->Sent("flight_finish.php");
    ASSERT_EQ(finishes.size(), 1u);
    const auto doc = nlohmann::ordered_json::parse(finishes[0]);
    // The finish payload is ordered JSON, with flight_id as its first key.
    EXPECT_EQ(doc.begin().key(), "flight_id");
    EXPECT_EQ(doc["flight_id"], 77);
    EXPECT_EQ(doc["runway"], "14R");
    // A successful finish clears the id and puts back the plain caption.
    EXPECT_EQ(Remote().FRemoteFlightId, 0);
    EXPECT_EQ(View.Status(), "ATTERRISSAGE VALIDÉ · POSÉ → LFPG");
    EXPECT_EQ(View.Caption, kProductCaption);
    // Closed: no new start for this flight.
    Life.StartRemoteFlight(Sample);
    EXPECT_FALSE(Remote().FRemoteFlightStartPending);
    EXPECT_EQ(Service->Sent("flight_start.php").size(), 1u);
}

TEST_F(RemoteFlightLifecycleTest, StartAskedDuringAFinishWaitsForItsAnswer)
{
    // Restores id 5 as the open flight, without any start request.
    Life.RestoreRemoteFlight(5);
    Service->Hold("flight_finish.php");
    Life.FinishRemoteFlight(Sample, TRemoteFinishArgs{});
    ASSERT_TRUE(Service->WaitForRequest("flight_finish.php", 1));
    Life.StartRemoteFlight(Sample);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Service->Sent("flight_start.php").empty());
    // The lifecycle stays busy while the finish is held and the start waits behind it.
    EXPECT_TRUE(Life.Busy());
    Service->Release("flight_finish.php");
    // The finish closes the flight, so the start waiting behind it opens nothing.
    ASSERT_TRUE(DrainUntil([&] { return !Life.Busy(); }));
    EXPECT_TRUE(Remote().FRemoteFlightClosedForCurrentFlight);
    EXPECT_TRUE(Service->Sent("flight_start.php").empty());
}

TEST_F(RemoteFlightLifecycleTest, RefusedStartsWarnOncePerFlightAndTellEachTime)
{
    // Every start attempt gets an HTTP failure with status 500 and an empty body.
    Service->Answer("flight_start.php", {false, 500, ""});
    for (int i = 0; i < 2; ++i) {
        Life.StartRemoteFlight(Sample);
        ASSERT_TRUE(DrainUntil([&] { return !Life.Busy(); }));
    }
    const std::string diagnostic =
        "HTTP : 500\r\nEndpoint : flight_start.php\r\n\r\nRéponse serveur :\r\n(réponse vide)";
    // The warning box appears only for the first refusal in the flight, while the status line
    // repeats the diagnostic on every refusal.
    ASSERT_EQ(View.Messages.size(), 1u);
    EXPECT_EQ(View.Messages[0], "ATTENTION : LE SERVEUR WEB N'A PAS VALIDE LE DECOLLAGE.\r\n" + diagnostic);
    EXPECT_EQ(std::count(View.StatusHistory.begin(), View.StatusHistory.end(), "SUIVI WEB NON ACTIF : " + diagnostic),
              2);
    EXPECT_EQ(Service->Sent("flight_start.php").size(), 2u);
}

TEST_F(RemoteFlightLifecycleTest, RefusedFinishKeepsTheIdAndIsLoggedInThreeParts)
{
    Life.RestoreRemoteFlight(12);
    // A refused finish keeps id 12 instead of clearing it.
    Service->Answer("flight_finish.php", {false, 503, "busy"});
    Life.FinishRemoteFlight(Sample, TRemoteFinishArgs{});
    ASSERT_TRUE(DrainUntil([&] { return !Life.Busy(); }));
    EXPECT_EQ(View.Status(), "ATTERRISSAGE WEB NON VALIDE - VOL #12");
    EXPECT_EQ(Remote().FRemoteFlightId, 12);
    std::string log;
    // The log entry holds a time-stamped header with the id, then the diagnostic, then a 72-dash
    // separator, with every line ending in CRLF.
    ASSERT_TRUE(ReadFileBytes(FlightFinishErrorLogPath(), log));
    EXPECT_EQ(log, "2025-06-01 10:00:00 | Flight ID=12\r\nHTTP : 503\r\nEndpoint : flight_finish.php\r\n\r\n"
                   "Réponse serveur :\r\nbusy\r\n" +
                       std::string(72, '-') + "\r\n");
}

TEST_F(RemoteFlightLifecycleTest, RouteUpdatesSkipTheRouteAlreadySentWhateverItsCase)
{
    Life.StartRemoteFlight(Sample);
    ASSERT_TRUE(DrainUntil([&] { return Remote().FRemoteFlightId == 77; }));
    TRouteCacheState route = Routes.Route();
    // The same route as the one sent at start, in lower case: the comparison ignores case, so
    // nothing is sent.
    route.FLastEfbRouteJson = R"({"origin":"lfbo","destination":"lfpg"})";
    Routes.TakeRoute(route);
    Life.RouteStoredInFlight(Sample);
    // A genuinely new route is sent once; the two calls that follow repeat it and are skipped.
    route.FLastEfbRouteJson = R"({"origin":"LFBO","destination":"LFPG","via":"TOU"})";
    Routes.TakeRoute(route);
    Life.RouteStoredInFlight(Sample);
    Life.RouteStoredInFlight(Sample);
    // Waits for the background sends to finish before reading what the service received.
    ASSERT_TRUE(Account.Background().WaitIdle(5000));
    EXPECT_EQ(Service->Sent("flight_plan.php", "plan_json"),
              std::vector<std::string>{R"({"origin":"LFBO","destination":"LFPG","via":"TOU"})"});
    // The plan goes out with the id from the start answer.
    EXPECT_EQ(Service->Sent("flight_plan.php", "flight_id"), std::vector<std::string>{"77"});
}

TEST_F(RemoteFlightLifecycleTest, NothingGoesWithoutAnEfbRouteOrAnAcceptedSession)
{
    TRouteCacheState route = Routes.Route();
    // A route made only of spaces counts as no route, so the start queues nothing.
    route.FLastEfbRouteJson = "  ";
    Routes.TakeRoute(route);
    Life.StartRemoteFlight(Sample);
    EXPECT_FALSE(Life.Busy());
    route.FLastEfbRouteJson = R"({"origin":"LFBO"})";
    Routes.TakeRoute(route);
    // With a route but no validated account, none of the four calls below queues work.
    Life.SetAccountValidated(false);
    Life.StartRemoteFlight(Sample);
    Life.FinishRemoteFlight(Sample, TRemoteFinishArgs{});
    Life.SendLivePosition(Sample);
    Life.SendConnectionReports(Sample);
    EXPECT_FALSE(Life.Busy());
    // Waiting for idle means any late background request would already be recorded before the
    // checks run.
    ASSERT_TRUE(Account.Background().WaitIdle(5000));
    for (const char* endpoint : {"flight_start.php", "flight_finish.php", "live_position.php", "connection.php"})
        EXPECT_TRUE(Service->Sent(endpoint).empty()) << endpoint;
}

} // namespace
} // namespace vantrel::test
