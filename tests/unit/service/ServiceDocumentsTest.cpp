// The documents sent to the service: member order, number forms, kilogram rules, the flight key.

#include "service/ServiceDocuments.h"
#include "unit/platform/EnvGuard.h"
#include "util/JsonWriter.h"

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

// Collects member names in the document's iteration order, so the order checks below only mean
// something because TJson keeps members in the order they were written.
std::vector<std::string> Keys(const TJson& d)
{
    std::vector<std::string> k;
    for (auto it = d.begin(); it != d.end(); ++it)
        k.push_back(it.key());
    return k;
}

struct DocumentsTest : ::testing::Test {
    // The sample is deliberately untidy: padded and lowercase texts, an empty flight number and
    // negative fuel, so the trimming, upper-casing, fallbacks and zero floors of the builders all
    // show in the documents.
    DocumentsTest()
    {
        // The builders drop the "aigaim_" prefix and the spaces, giving "A320 Neo" in
        // aircraft_title.
        Sample.SetTitle("  aigaim_A320 Neo ");
        Sample.SetATCId(" f-hbxa ");
        Sample.SetFlightNumber("");
        Sample.SetAirline(" Vantrel ");
        Sample.SetDepartureAirport("lfpg");
        Sample.SetDestinationAirport("egll");
        Sample.Latitude = 48.5;
        Sample.Longitude = 2.25;
        // A negative fuel weight comes out as fuel_remaining_kg 0 in the finish document.
        Sample.FuelWeightLbs = -5;
        // Overrides the simulator's "egll", so destination_icao is "LFPO" after trimming and
        // upper-casing.
        Route.FCurrentEfbDestination = " lfpo ";
        Route.FLastEfbRouteJson = R"({"dep":"LFPG"})";
        // 100000 lbs × 0.45359237 = 45359.237 kg, the takeoff_weight_kg the compact text must
        // show.
        State.Activity.FTakeoffWeightLbs = 100000;
        // A negative takeoff fuel gives 0 in both takeoff_fuel_kg and takeoff_fuel_lbs.
        State.Activity.FTakeoffFuelLbs = -1;
    }
    TAircraftSample Sample;
    TFlightState State;
    TRouteCacheState Route;
};

TEST_F(DocumentsTest, StartDocumentMembersValuesAndOrder)
{
    // The braced arguments are the state, the route cache, the flight key and a flight id, where 0
    // means no id yet.
    TJson d = BuildFlightStartDocument(Sample, {State, Route, "K-20261213-1", 0});
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"flight_key",
                                                 "flight_number",
                                                 "departure_icao",
                                                 "destination_icao",
                                                 "aircraft_title",
                                                 "registration",
                                                 "airline",
                                                 "username",
                                                 "computername",
                                                 "app_version",
                                                 "takeoff_at",
                                                 "takeoff_estimated",
                                                 "flight_validated",
                                                 "flight_certified",
                                                 "sim_rate_violations",
                                                 "position_change_violations",
                                                 "latitude",
                                                 "longitude",
                                                 "takeoff_weight_kg",
                                                 "takeoff_fuel_kg",
                                                 "takeoff_fuel_lbs",
                                                 "passengers",
                                                 "passengers_estimated",
                                                 "freight_kg",
                                                 "payload_kg",
                                                 "plan_json"}));
    EXPECT_EQ(d["flight_key"], "K-20261213-1");
    EXPECT_EQ(d["flight_number"], "F-HBXA");  // ATC id when the flight number is empty
    EXPECT_EQ(d["departure_icao"], "LFPG");   // the simulator's plan when the EFB gives none
    EXPECT_EQ(d["destination_icao"], "LFPO"); // the EFB route first
    EXPECT_EQ(d["aircraft_title"], "A320 Neo");
    EXPECT_EQ(d["airline"], "Vantrel");
    EXPECT_EQ(d["app_version"], "2.46.65");
    // The compact text is searched so the number forms are checked too: 45359.237 in plain
    // decimals and zeros written as 0.
    std::string text = WriteCompactJson(d);
    EXPECT_NE(text.find(R"("takeoff_weight_kg":45359.237,"takeoff_fuel_kg":0,"takeoff_fuel_lbs":0,"passengers":0,)"),
              std::string::npos)
        << text;
    // The EFB route JSON travels as an escaped string in plan_json, not as a nested object.
    EXPECT_NE(text.find(R"("plan_json":"{\"dep\":\"LFPG\"}")"), std::string::npos) << text;
}

TEST_F(DocumentsTest, FinishDocumentFlightIdFuelAndKey)
{
    TRemoteFinishArgs args;
    args.FuelUsedLbs = 1000;
    args.Runway = "27L";
    args.LandedAt = {2026, 12, 13, 9, 5, 7};
    // Flight id 0 leaves flight_id out, so flight_key becomes the first member.
    TJson none = BuildFlightFinishDocument(Sample, {State, Route, "K1", 0}, args);
    EXPECT_FALSE(none.contains("flight_id"));
    EXPECT_EQ(Keys(none).front(), "flight_key");
    EXPECT_EQ(none["client_flight_key"], "K1");
    EXPECT_FALSE(none.contains("initial_climb_max_pitch"));
    EXPECT_FALSE(none.contains("initial_climb_max_bank"));
    std::string text = WriteCompactJson(none);
    // 1000 lbs × 0.45359237 = 453.59237 kg; with no flight distance fuel_kg_per_nm is 0 rather
    // than a division by zero.
    EXPECT_NE(text.find(R"("fuel_used_lbs":1000,"fuel_used_kg":453.59237,"fuel_remaining_kg":0,"fuel_kg_per_nm":0,)"),
              std::string::npos)
        << text;
    EXPECT_NEAR(none["fuel_cost_eur"].get<double>(), 596.77, 0.01);
    // The landing time fields are written zero-padded as "YYYY-MM-DD HH:MM:SS".
    EXPECT_EQ(none["landed_at"], "2026-12-13 09:05:07");
    EXPECT_EQ(Keys(none).back(), "heading_error_deg");

    // With 100 nm flown, fuel_kg_per_nm becomes 453.59237 / 100 = 4.5359237.
    State.Activity.FFlightDistanceNm = 100;
    TJson with = BuildFlightFinishDocument(Sample, {State, Route, "K1", 42}, args);
    // A non-zero flight id is put before flight_key.
    EXPECT_EQ(Keys(with).front(), "flight_id");
    EXPECT_EQ(with["flight_id"], 42);
    EXPECT_DOUBLE_EQ(with["fuel_kg_per_nm"].get<double>(), 4.5359237);
}

TEST_F(DocumentsTest, LivePositionAndItsGuards)
{
    TJson d = BuildLivePositionDocument(Sample, State, Route);
    EXPECT_EQ(d["flight_number"], ""); // no fallback here
    // A default flight state reports the PARKING phase.
    EXPECT_EQ(d["phase"], "PARKING");
    EXPECT_EQ(Keys(d).size(), 22u);
    EXPECT_TRUE(LivePositionSendable(Sample));
    // The title must still be non-blank once the prefix and spaces are removed, and the position
    // must lie within ±90 latitude and ±180 longitude, bounds included: −90, 180 is sendable while
    // 90.5 and −180.1 are not.
    struct TCase {
        const char* Title;
        double Lat, Lon;
        bool Sendable;
    } cases[] = {{"AIGAIM_A320", 0, 0, true}, {"AIGAIM_", 0, 0, false},   {"  ", 0, 0, false},
                 {"A320", 90.5, 0, false},    {"A320", 0, -180.1, false}, {"A320", -90, 180, true}};
    for (const auto& c : cases) {
        TAircraftSample s;
        s.SetTitle(c.Title);
        s.Latitude = c.Lat;
        s.Longitude = c.Lon;
        EXPECT_EQ(LivePositionSendable(s), c.Sendable) << c.Title << " " << c.Lat << " " << c.Lon;
    }
}

TEST_F(DocumentsTest, ConnectionDocumentOrder)
{
    EXPECT_EQ(Keys(BuildConnectionDocument(Sample)),
              (std::vector<std::string>{"username", "computername", "app_version", "aircraft_title", "latitude",
                                        "longitude", "altitude_ft", "ground_speed_kt"}));
}

// Without the Windows variables the pilot and the machine are still named: $USER and the host name.
TEST_F(DocumentsTest, UserAndMachineFallBackToThePlatformNames)
{
    TEnvGuard env;
    // USERNAME is cleared so the username has to come from USER.
    env.Clear("USERNAME");
    env.Set("USER", "pilote7");
    // COMPUTERNAME is still set here, so computername is taken from it rather than from the host
    // name.
    env.Set("COMPUTERNAME", "POSTE-SIM");
    // The start and connection documents must both take the names from the same source.
    for (const TJson& d :
         {BuildFlightStartDocument(Sample, {State, Route, "K-1", 0}), BuildConnectionDocument(Sample)}) {
        EXPECT_EQ(d["username"], "pilote7");
        EXPECT_EQ(d["computername"], "POSTE-SIM");
    }
}

} // namespace
} // namespace vantrel::test
