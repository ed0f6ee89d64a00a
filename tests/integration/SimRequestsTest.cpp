// What a real session brings back besides the samples: CommBus route texts, the flight-plan answer
// and the nearby traffic.

#include "StandInSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace vantrel;
using namespace vantrel::integration;

namespace {

// Parses the named scenario's JSON so expected texts and values come from the scenario itself.
nlohmann::json ReadScenario(const std::string& name)
{
    std::ifstream in(ScenarioPath(name));
    return nlohmann::json::parse(in);
}

// Keeps only the texts, in arrival order, for whole-sequence comparisons.
std::vector<std::string> Texts(const std::vector<TTimedEvent>& events)
{
    std::vector<std::string> out;
    for (const auto& e : events)
        out.push_back(e.Text);
    return out;
}

// One traffic answer: the entries the next pump brings after the request.
std::vector<TTrafficEntry> TrafficCycle(TStandInSession& s, uint32_t radiusMeters)
{
    // Cleared first, so the copy returned holds this request's entries only.
    s.Traffic.clear();
    s.Manager.RequestNearbyTraffic(radiusMeters);
    s.Pump();
    return s.Traffic;
}

// Keeps the entry order, so comparisons check both which aircraft came back and in what order.
std::vector<uint32_t> ObjectIds(const std::vector<TTrafficEntry>& cycle)
{
    std::vector<uint32_t> ids;
    for (const auto& e : cycle)
        ids.push_back(e.ObjectId);
    return ids;
}

// Returns a pointer into the given vector, valid while that vector lives unchanged, or nullptr
// when the id is absent.
const TTrafficEntry* Find(const std::vector<TTrafficEntry>& cycle, uint32_t objectId)
{
    for (const auto& e : cycle)
        if (e.ObjectId == objectId)
            return &e;
    return nullptr;
}

} // namespace

TEST(SimRequests, RouteTextInThreeFragmentsIsDeliveredOnceWhole)
{
    const nlohmann::json scenario = ReadScenario("parked_at_marseille");
    // The second scripted event carries the route text that the EFB channel sends in pieces.
    const std::string route = scenario["events"][1]["text"];
    TStandInSession s(ScenarioPath("parked_at_marseille"));
    ASSERT_TRUE(s.Connect());
    // Four seconds covers all three route events, scripted at 1, 2 and 3 s.
    s.PumpFor(4);

    EXPECT_EQ(Texts(s.Events("Route")),
              (std::vector<std::string>{"Route bridge-ok", "Route " + route, "Route no-efb-route"}));
    const auto routes = s.Events("Route");
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_NEAR(routes[0].At, 1, 0.05);
    EXPECT_NEAR(routes[1].At, 2, 0.05);
    EXPECT_NEAR(routes[2].At, 3, 0.05);

    // The route really came in three pieces, on the EFB channel; the announce on the bridge channel.
    EXPECT_EQ(s.Diagnostics("COMM BUS AUTO-DETECT ID=45 event=200 req=0 array=0 entry=0/1").size(), 1u);
    // Five text diagnostics come in all; indices 1 to 3 are taken as the three route pieces.
    const auto pieces = s.Diagnostics("COMM BUS AUTO texte=[");
    ASSERT_EQ(pieces.size(), 5u);
    std::string joined;
    for (size_t i = 1; i <= 3; ++i) {
        const std::string& p = pieces[i];
        // The prefix "COMM BUS AUTO texte=[" is 21 characters, and one more character closes the
        // line. For example "COMM BUS AUTO texte=[abc]" (25 characters) gives substr(21, 3) =
        // "abc".
        const std::string piece = p.substr(21, p.size() - 22);
        // A piece shorter than the whole route shows the route really was split.
        EXPECT_LT(piece.size(), route.size());
        joined += piece;
    }
    EXPECT_EQ(joined, route);
    // Each fragment is detected once, numbered 0/3 to 2/3 on event 201.
    for (const char* entry : {"entry=0/3", "entry=1/3", "entry=2/3"})
        EXPECT_EQ(s.Diagnostics(std::string("COMM BUS AUTO-DETECT ID=45 event=201 req=0 array=0 ") + entry).size(), 1u)
            << entry;
}

TEST(SimRequests, FlightPlanAnswerFollowsTheLoadedPlan)
{
    // The shipped scenario, found by name beside the library: no plan, a plan from 20 s, none from 150 s.
    TStandInSession s("flight_plan");
    ASSERT_TRUE(s.Connect());
    // The path the answer must carry while the scenario's plan is loaded.
    const std::string plan = std::string(VANTREL_BIN_DIR) + "/scenarios/LFMLLFMN.pln";
    // Each step pumps up to the given time, asks for the plan and pumps once for the answer. This
    // gives no plan at 10 s, the plan at 30 s and 31 s, and none again at 160 s.
    for (const double at : {10.0, 30.0, 31.0, 160.0}) {
        s.PumpFor(at - s.Now());
        s.Manager.RequestFlightPlan();
        s.Pump();
    }
    EXPECT_EQ(Texts(s.Events("Plan")), (std::vector<std::string>{"Plan ", "Plan " + plan, "Plan " + plan, "Plan "}));
    // Plan requests, answered or empty, leave the session connected.
    EXPECT_TRUE(s.Manager.Connected());
}

TEST(SimRequests, TrafficCyclesListTheAircraftWithinTheRadius)
{
    const nlohmann::json scenario = ReadScenario("parked_at_marseille");
    TStandInSession s(ScenarioPath("parked_at_marseille"));
    ASSERT_TRUE(s.Connect());
    s.PumpFor(1);
    // 185200 m is 100 NM at 1852 m each.
    const auto first = TrafficCycle(s, 185200);
    // Two seconds pass between the cycles, so moving aircraft have visibly moved by the second
    // one.
    s.PumpFor(2);
    const auto second = TrafficCycle(s, 185200);

    // The user aircraft first, then every AI aircraft within 100 NM; the one 137 NM away is not there.
    const std::vector<uint32_t> expected = {1, 4101, 4102, 4103};
    EXPECT_EQ(ObjectIds(first), expected);
    EXPECT_EQ(ObjectIds(second), expected);
    // Entry numbers each answer's entries from 1, and OutOf is that answer's total count.
    for (const auto* cycle : {&first, &second})
        for (size_t i = 0; i < cycle->size(); ++i) {
            EXPECT_EQ((*cycle)[i].Entry, i + 1);
            EXPECT_EQ((*cycle)[i].OutOf, cycle->size());
        }

    ASSERT_EQ(first.size(), 4u);
    // The user aircraft comes first and carries the scenario's own title, cut to 128 characters.
    EXPECT_EQ(std::string(first[0].Data.Title()), scenario["aircraft"]["title"].get<std::string>().substr(0, 128));
    for (const auto& ai : scenario["traffic"]) {
        const uint32_t id = ai["objectId"];
        const TTrafficEntry* e = Find(first, id);
        if (id == 4199) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr) << id;
        SCOPED_TRACE(std::to_string(id));
        const TTrafficSample& d = e->Data;
        EXPECT_EQ(std::string(d.Title()), ai["title"]);
        EXPECT_EQ(std::string(d.ATCId()), ai["atcId"]);
        EXPECT_EQ(std::string(d.FlightNumber()), ai["flightNumber"]);
        EXPECT_EQ(std::string(d.Airline()), ai["airline"]);
        EXPECT_EQ(std::string(d.TrafficState()), ai["state"]);
        EXPECT_EQ(std::string(d.DepartureAirport()), ai["departure"]);
        EXPECT_EQ(std::string(d.DestinationAirport()), ai["destination"]);
        EXPECT_EQ(std::string(d.Category()), "Airplane");
        EXPECT_EQ(std::string(d.ObjectClass()), "Airplane");
        // Every traffic state except "enroute" must report the aircraft on the ground.
        EXPECT_EQ(d.OnGround, ai["state"] != "enroute");
        EXPECT_NEAR(d.Heading, ai["headingDeg"].get<double>(), 0.01);
    }

    // Live positions: the parked aircraft stays, the moving ones have moved between the two cycles.
    EXPECT_EQ(Find(first, 4101)->Data.Latitude, Find(second, 4101)->Data.Latitude);
    EXPECT_NE(Find(first, 4102)->Data.Latitude, Find(second, 4102)->Data.Latitude);
    const TTrafficSample& atr = Find(second, 4103)->Data;
    EXPECT_LT(atr.Longitude, Find(first, 4103)->Data.Longitude); // heading west
    EXPECT_NEAR(atr.Altitude, 17000, 1);
    EXPECT_NEAR(atr.GroundSpeed, 260, 0.5);
    EXPECT_EQ(atr.EngineType, 5.0); // turboprop
}

TEST(SimRequests, TrafficRadiusIsHonouredAndCapped)
{
    struct TCase {
        uint32_t RadiusMeters;
        std::vector<uint32_t> Ids;
    };
    // 4103 is 24 NM away, 4199 137 NM (254 km): beyond the 200 km cap.
    const TCase cases[] = {{10000, {1, 4101, 4102}}, {185200, {1, 4101, 4102, 4103}}, {500000, {1, 4101, 4102, 4103}}};
    TStandInSession s(ScenarioPath("parked_at_marseille"));
    ASSERT_TRUE(s.Connect());
    s.PumpFor(0.5);
    // All three radii are asked on one session, one cycle each. 10000 m leaves out 4103, which is
    // about 44 km away. 500000 m is capped, so 4199 at 254 km still stays out.
    for (const auto& c : cases)
        EXPECT_EQ(ObjectIds(TrafficCycle(s, c.RadiusMeters)), c.Ids) << c.RadiusMeters;
}
