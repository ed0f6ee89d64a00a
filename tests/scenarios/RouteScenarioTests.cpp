// Routes and traffic through whole flights: the EFB route in fragments and the flight plan file drawn on
// the map and naming the flight, the route banner counting down to the destination, the top of descent
// at the distance a 3 degree path from the scripted cruise level needs, and 200 aircraft coming and going.
#include "ScenarioRun.h"

#include <algorithm>
#include <regex>

namespace vantrel::scenariotest {
namespace {

bool Starts(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// The number after "key:" in a recorded object call; NAN when absent.
double Member(const std::string& call, const std::string& key)
{
    const std::size_t at = call.find(key + ":");
    return at == std::string::npos ? NAN : std::strtod(call.c_str() + at + key.size() + 1, nullptr);
}

struct TRouteRun {
    TRun Run;
    // The recorded page calls the tests read: the guidance calls come at every sample, so of the top of
    // descent only those that say "descend now" are kept, and of the assistant and dashboard a count.
    std::vector<std::string> Calls;
    std::size_t AssistantCalls = 0, DashboardCalls = 0;
};

fs::path ScenarioFile(const std::string& name)
{
    return fs::path(VANTREL_SCENARIO_DIR) / (name + ".json");
}

TRouteRun FlyRecorded(const TScenarioFolder& folder, const std::string& name, const std::string& extra = "")
{
    const fs::path file = folder.Data() / "map_calls.txt";
    TRouteRun r;
    r.Run = folder.Fly(ScenarioFile(name), "--record-map-calls \"" + file.string() + "\" " + extra);
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (Starts(line, "setFlightAssistant("))
            ++r.AssistantCalls;
        else if (Starts(line, "setLiveFlightDashboard("))
            ++r.DashboardCalls;
        else if (Starts(line, "setTopOfDescent(") && line.find("todNow:true") == std::string::npos)
            continue;
        else if (!Starts(line, "setVerticalNavigation("))
            r.Calls.push_back(line);
    }
    return r;
}

std::vector<std::string> CallsTo(const TRouteRun& r, const char* prefix)
{
    std::vector<std::string> out;
    for (const std::string& c : r.Calls)
        if (Starts(c, prefix))
            out.push_back(c);
    return out;
}

void ExpectOneFlightKeyed(const TRun& run, const std::string& key)
{
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_started"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("flight_key"), key);
}

// The banner's distances, in the order they were sent ("-- NM" skipped).
std::vector<double> BannerDistances(const TRouteRun& r)
{
    std::vector<double> out;
    const std::regex distance("distance:\"([0-9]+) NM\"");
    for (const std::string& c : CallsTo(r, "setFlightTopBanner(")) {
        std::smatch m;
        if (std::regex_search(c, m, distance))
            out.push_back(std::stod(m[1]));
    }
    return out;
}

TEST(RouteScenario, FullEfbRouteNamesTheFlightCountsDownAndPlansTheDescent)
{
    TScenarioFolder folder;
    const TRouteRun r = FlyRecorded(folder, "airline_full_route");
    // The aircraft names no airports: the route's do.
    ExpectOneFlightKeyed(r.Run, "AF6124_LFPO_LFBO");

    // Drawn whole: the five fragments made one document with every part of the route.
    const auto routes = CallsTo(r, "setEfbRoute({");
    ASSERT_FALSE(routes.empty());
    for (const char* part : {"\"sidLegs\"", "\"UM129\"", "\"starLegs\"", "\"approachLegs\"", "\"Missed\""})
        EXPECT_NE(routes.front().find(part), std::string::npos) << part;

    // The banner counts the distance down along the route to the destination.
    const std::vector<double> d = BannerDistances(r);
    ASSERT_GT(d.size(), 100u);
    EXPECT_GT(*std::max_element(d.begin(), d.end()), 300);
    EXPECT_LE(*std::min_element(d.begin(), d.end()), 1);
    const auto peak = std::max_element(d.begin(), d.end());
    int rises = 0;
    for (auto it = peak + 1; it != d.end() && *it > 1; ++it)
        rises += *it > *(it - 1) ? 1 : 0;
    EXPECT_LE(rises, 3); // nothing but the odd nearest-leg change on the way

    // Top of descent: from the scripted FL350 (taken to the 100 ft as the climb levels off) to 1500 ft
    // above Toulouse (499 ft) on a 3 degree path; "descend now" within 1.5 NM of it.
    const auto tods = CallsTo(r, "setTopOfDescent(");
    ASSERT_FALSE(tods.empty());
    const std::string& now = tods.front();
    const double cruise = Member(now, "cruiseAlt");
    EXPECT_NEAR(cruise, 35000, 100);
    const double expected = (cruise - (499 + 1500)) / 318.47 + 5;
    EXPECT_NEAR(Member(now, "descentDistance"), expected, 1e-6);
    EXPECT_NEAR(Member(now, "descentDistance"), 108.6, 0.5);
    EXPECT_NEAR(Member(now, "remaining"), expected, 1.5);
    EXPECT_GT(r.AssistantCalls, 1000u);
    EXPECT_EQ(r.DashboardCalls, r.AssistantCalls);
}

TEST(RouteScenario, FlightPlanFileAloneIsDrawnAndTheFlightKeyed)
{
    TScenarioFolder folder;
    const TRouteRun r = FlyRecorded(folder, "airline_plan_file");
    ExpectOneFlightKeyed(r.Run, "AF6124_LFPO_LFBO");
    const auto plans = CallsTo(r, "setFlightPlan([{");
    ASSERT_FALSE(plans.empty());
    EXPECT_NE(plans.front().find("AGN"), std::string::npos);
    EXPECT_TRUE(CallsTo(r, "setEfbRoute({").empty());
}

TEST(RouteScenario, RouteReplacedInFlightKeepsTheFlightAndDrawsTheNewRoute)
{
    TScenarioFolder folder;
    const TRouteRun r = FlyRecorded(folder, "route_replaced");
    ExpectOneFlightKeyed(r.Run, "AF6124_LFPO_LFBO");
    const auto routes = CallsTo(r, "setEfbRoute({");
    ASSERT_GE(routes.size(), 2u);
    EXPECT_NE(routes.front().find("RW32L"), std::string::npos);
    EXPECT_NE(routes.back().find("RW14R"), std::string::npos);
    EXPECT_EQ(routes.back().find("RW32L"), std::string::npos);
    // The descent is planned afresh for the new route and still fires.
    EXPECT_FALSE(CallsTo(r, "setTopOfDescent(").empty());
}

TEST(RouteScenario, RouteBeforeTheAircraftIsReadyIsKeptForTheFlight)
{
    TScenarioFolder folder;
    const TRouteRun r = FlyRecorded(folder, "efb_before_ready");
    ExpectOneFlightKeyed(r.Run, "AF6124_LFPO_LFBO");
    EXPECT_FALSE(CallsTo(r, "setEfbRoute({").empty());
}

TEST(RouteScenario, TwoHundredAircraftListedAndRemovedInTime)
{
    TScenarioFolder folder;
    const json scenario = LoadScenario("busy_airport");
    const TRouteRun full = FlyRecorded(folder, "busy_airport");
    ASSERT_EQ(full.Run.Exit, 0);
    EXPECT_EQ(full.Run.Num("traffic_rows_peak"), 200);
    EXPECT_EQ(full.Run.Num("traffic_rows_end"), 0);
    EXPECT_EQ(full.Run.Num("traffic_rows_held_end"), 0);
    // Every cycle is one script: one begin, the aircraft, one end.
    std::size_t most = 0;
    for (const std::string& c : full.Calls) {
        if (!Starts(c, R"(applyTrafficBatch('{"begin":true,)"))
            continue;
        EXPECT_EQ(c.substr(c.size() - 16), R"(],"end":true}');)");
        std::size_t inCycle = 0;
        for (std::size_t at = c.find(R"({"id":)"); at != std::string::npos; at = c.find(R"({"id":)", at + 1))
            ++inCycle;
        most = std::max(most, inCycle);
    }
    EXPECT_EQ(most, 200u);

    // Stopped 200 s into the simulator's flight (it opens 2 s into the run): the rows left are those of
    // the aircraft still there at the last cycle, the ones gone slid out and were deleted.
    TScenarioFolder cut;
    const TRun run = cut.Fly(ScenarioFile("busy_airport"), "--max-sim-seconds 202");
    ASSERT_EQ(run.Exit, 0);
    const auto staying = [&scenario](double t) {
        return double(std::count_if(scenario["traffic"].begin(), scenario["traffic"].end(),
                                    [t](const json& a) { return a["leaveAt"].get<double>() > t; }));
    };
    EXPECT_GE(run.Num("traffic_rows_end"), staying(200.1));
    EXPECT_LE(run.Num("traffic_rows_end"), staying(197.5));
    EXPECT_LE(run.Num("traffic_rows_held_end"), staying(196.9));
    EXPECT_GT(run.Num("traffic_rows_end"), 0);
}

} // namespace
} // namespace vantrel::scenariotest
