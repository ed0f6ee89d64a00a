// Whole flights through the headless runner: each test flies a stand-in scenario (or a variant written
// here) with flightrun, then reads the logbook, telemetry, summary, track and recovery files it left.

#include "ScenarioRun.h"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::scenariotest;

// ---------------------------------------------------------------------------------------------

TEST(ScenarioFlight, AirlineFlightParkingToParkingWritesOneCompleteRecord)
{
    const json scenario = LoadScenario("demo");
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("demo", scenario));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_started"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    EXPECT_EQ(run.Num("certified"), 1);

    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r.at("flight_key"), "AF7664_LFML_LFMN");
    EXPECT_EQ(r.at("departure_icao"), "LFML");
    EXPECT_EQ(r.at("arrival_icao"), "LFMN");
    EXPECT_EQ(r.at("departure_country"), "France");
    EXPECT_EQ(r.at("takeoff_estimated"), "0");

    // Touchdown and runway as the scenario flies them.
    json landing, approach;
    for (const json& seg : scenario["profile"]) {
        if (seg["type"] == "landing")
            landing = seg;
        if (seg["type"] == "approach")
            approach = seg;
    }
    EXPECT_NEAR(D(r, "landing_fpm"), -landing["touchdownFpm"].get<double>(),
                0.02 * landing["touchdownFpm"].get<double>());
    EXPECT_EQ(r.at("runway"), approach["runway"]["ident"].get<std::string>());
    EXPECT_EQ(OnlySummary(run, "AF7664_LFML_LFMN")["touchdown_count"], 1); // no bounce

    // Approach checkpoints on the glide path: the scenario's speed, gear down, landing flaps.
    const double appIas = approach["speedKt"].get<double>();
    const double landingFlaps = scenario["aircraft"].value("landingFlaps", 4.0);
    for (const char* h : {"1000", "500"}) {
        const std::string hs = h;
        EXPECT_NEAR(D(r, "approach_ias_" + hs), appIas, 0.05 * appIas) << h;
        EXPECT_EQ(D(r, "approach_gear_" + hs), 1) << h;
        EXPECT_EQ(D(r, "approach_flaps_" + hs), landingFlaps) << h;
        EXPECT_LT(D(r, "approach_vs_" + hs), -500) << h;
        EXPECT_GT(D(r, "approach_vs_" + hs), -1000) << h;
        // On the glide path: sink below the limit (35), wings level (25), gear down (25), flying (15).
        EXPECT_EQ(D(r, "approach_score_" + hs), 100) << h;
    }

    // Passengers and freight from the stations: seats hold people, cargo holds freight.
    int pax = 0;
    double cargoLbs = 0;
    for (const json& st : scenario["aircraft"]["stations"]) {
        const std::string name = st["name"];
        if (name.find("Cargo") != std::string::npos)
            cargoLbs += st["weightLbs"].get<double>();
        else if (name != "Pilot" && name != "Copilot")
            pax += st["objects"].get<int>();
    }
    EXPECT_EQ(D(r, "passengers"), pax);
    EXPECT_NEAR(D(r, "freight_kg"), cargoLbs * 0.45359237, 0.01 * cargoLbs);

    // Times, distance and fuel agree with what the simulator flew (its telemetry, one line a second).
    const auto tel = FinalTelemetry(run);
    ASSERT_FALSE(tel.empty());
    const double seconds = D(r, "flight_seconds");
    EXPECT_NEAR(double(tel.size()), seconds, 0.02 * seconds);
    // Both times are cut to the second, the duration is cut from milliseconds.
    EXPECT_NEAR(DaySeconds(r.at("landing_local")) - DaySeconds(r.at("takeoff_local")), seconds, 1);
    EXPECT_LE(std::abs(DaySeconds(tel.front().Time) - DaySeconds(r.at("takeoff_local"))), 1);
    const double telNm = TelemetryAirborneNm(tel);
    EXPECT_NEAR(D(r, "distance_nm"), telNm, 0.02 * telNm);
    EXPECT_GT(D(r, "distance_nm"), vantrel::DistanceNm(43.4273, 5.2285, 43.6467, 7.2025)); // at least the great circle
    const double burnt = tel.front().Fuel - tel.back().Fuel;
    EXPECT_NEAR(D(r, "fuel_used_lbs"), burnt, 0.02 * burnt);

    // Final files present, live and recovery files gone, track kept.
    EXPECT_EQ(FilesEndingWith(run.Flights(), "_telemetry_report.html").size(), 1u);
    const auto summaries = FilesEndingWith(run.Flights(), "AF7664_LFML_LFMN.json");
    ASSERT_EQ(summaries.size(), 1u);
    const json summary = json::parse(ReadText(summaries[0]));
    EXPECT_EQ(summary["flight_key"], "AF7664_LFML_LFMN");
    EXPECT_EQ(summary["runway"], r.at("runway"));
    ExpectNoLiveOrRecoveryFiles(run);
    EXPECT_TRUE(fs::exists(run.Tracks() / "AF7664_LFML_LFMN.track.csv"));
}

TEST(ScenarioFlight, AirborneStartIsEstimatedWithTheThirtySecondWatch)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("airborne", LoadScenario("airborne_start")));
    ASSERT_EQ(run.Exit, 0);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r.at("takeoff_estimated"), "1");
    // The telemetry starts when the watch confirms, 30 s after the estimated takeoff time.
    const auto tel = FinalTelemetry(run);
    ASSERT_FALSE(tel.empty());
    const int watch = DaySeconds(tel.front().Time) - DaySeconds(r.at("takeoff_local"));
    EXPECT_GE(watch, 29);
    EXPECT_LE(watch, 31);
    // The watch's 30 s at 250 kt (about 2.3 NM with the wind) are in the distance.
    const double telNm = TelemetryAirborneNm(tel);
    EXPECT_GT(D(r, "distance_nm") - telNm, 1.8);
    EXPECT_LT(D(r, "distance_nm") - telNm, 3.0);
    EXPECT_NEAR(D(r, "landing_fpm"), -170, 3.4);
    EXPECT_EQ(r.at("runway").substr(0, 2), "04");
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(ScenarioFlight, KilledProgramResumesTheFlightFromItsRecoveryFiles)
{
    TScenarioFolder folder;
    const json first = LoadScenario("airborne_start");
    const double killAt = 75;
    const TRun killed = folder.Fly(folder.WriteScenario("part1", first), "--kill-at " + std::to_string(killAt));
    ASSERT_EQ(killed.Exit, 137);
    const fs::path record = killed.Flights() / "AF7664_LFML_LFMN.active.json";
    ASSERT_TRUE(fs::exists(record));
    const json saved = json::parse(ReadText(record));
    EXPECT_TRUE(saved["active"].get<bool>());
    const std::string takeoff = saved["takeoff_local"];
    ASSERT_FALSE(takeoff.empty());
    const std::vector<std::string> live = Lines(ReadText(killed.Flights() / "AF7664_LFML_LFMN.active_telemetry.csv"));
    ASSERT_GE(live.size(), 2u);
    const std::size_t trackPointsBefore = Lines(ReadText(killed.Tracks() / "AF7664_LFML_LFMN.track.csv")).size();

    // The stand-in cannot pick a flight up where it stopped, so the second run flies the same aircraft
    // from the last recorded position on, with the time left in the first cruise segment.
    const auto f = Fields(live.back());
    json second = first;
    second["start"]["lat"] = std::stod(f[2]);
    second["start"]["lon"] = std::stod(f[3]);
    second["start"]["altitudeFt"] = std::stod(f[4]);
    const double flown = killAt - 2; // the session opens at the first connection attempt, 2 s in
    second["profile"][0]["seconds"] = std::max(1.0, second["profile"][0]["seconds"].get<double>() - flown);
    const TRun resumed = folder.Fly(folder.WriteScenario("part2", second), "", "2025-06-01T10:01:15.000+02:00");
    ASSERT_EQ(resumed.Exit, 0);
    EXPECT_EQ(resumed.Num("flights_finished"), 1);
    EXPECT_EQ(resumed.Num("certified"), 0); // a resumed flight is not certified

    const auto rows = Logbook(resumed);
    ASSERT_EQ(rows.size(), 1u);
    const auto& r = rows[0];
    EXPECT_EQ(r.at("takeoff_local"), takeoff.substr(0, 10) + " " + takeoff.substr(11, 8));
    EXPECT_EQ(r.at("takeoff_estimated"), "1");
    EXPECT_GE(D(r, "distance_nm"), saved["distance_nm"].get<double>());
    const auto summaries = FilesEndingWith(resumed.Flights(), "AF7664_LFML_LFMN.json");
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(json::parse(ReadText(summaries[0]))["taxi_duration_sec"], saved["taxi_duration_sec"]);
    // The final telemetry starts with the lines written before the kill.
    const auto files = FilesEndingWith(resumed.Flights(), "_telemetry.csv");
    ASSERT_EQ(files.size(), 1u);
    const std::vector<std::string> finalLines = Lines(ReadText(files[0]));
    ASSERT_GT(finalLines.size(), live.size());
    EXPECT_EQ(finalLines[1], live[1]);
    // The track continues the same file.
    const std::vector<std::string> track = Lines(ReadText(resumed.Tracks() / "AF7664_LFML_LFMN.track.csv"));
    EXPECT_GT(track.size(), trackPointsBefore);
    ExpectNoLiveOrRecoveryFiles(resumed);
}

// airborne_start with a pause in the cruise at 8000 ft (the flight is active from about 40 s).
json PausedFlight(double pauseSeconds)
{
    json s = LoadScenario("airborne_start");
    s["events"] = json::array({{{"at", 80}, {"type", "pause"}, {"duration", pauseSeconds}}});
    return s;
}

TEST(ScenarioFlight, PauseOfTwentyOneMinutesCancelsTheFlight)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("pause21", PausedFlight(21 * 60)));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("cancellations"), 1);
    EXPECT_EQ(run.Num("flights_started"), 1); // nothing restarts before the ground, nor after it
    EXPECT_EQ(run.Num("flights_finished"), 0);
    EXPECT_TRUE(Logbook(run).empty());
    EXPECT_TRUE(FilesEndingWith(run.Flights(), "_telemetry.csv").empty());
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(ScenarioFlight, PauseOfNineteenMinutesKeepsTheFlight)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("pause19", PausedFlight(19 * 60)));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("cancellations"), 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    EXPECT_EQ(run.Num("certified"), 1);
    EXPECT_EQ(Logbook(run).size(), 1u);
}

TEST(ScenarioFlight, SimulationRateInCruiseTakesTheCertificationAway)
{
    json s = LoadScenario("airborne_start");
    s["events"] = json::array({{{"at", 70}, {"type", "simRate"}, {"rate", 4}}});
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("rate4x", s));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("sim_rate_violations"), 1);
    EXPECT_EQ(run.Num("certified"), 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
}

TEST(ScenarioFlight, CrashWritesNoLogbookLineAndRemovesTheRecoveryFiles)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("crash", LoadScenario("crash")));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("crashes"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 0);
    EXPECT_TRUE(Logbook(run).empty());
    ExpectNoLiveOrRecoveryFiles(run);
}

TEST(ScenarioFlight, TouchdownSoonAfterLiftoffDoesNotEndTheFlight)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("touchgo", LoadScenario("touch_and_go")));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_started"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GT(D(rows[0], "flight_seconds"), 300); // the full-stop landing, not the touch at ~16 s
}

} // namespace

namespace {

TEST(ScenarioFlight, DamagedFilesFromAnEarlierRunAreSurvived)
{
    TScenarioFolder folder;
    const fs::path flights = folder.Data() / "MSFSVantrelFMX" / "Flights";
    const fs::path tracks = folder.Data() / "MSFSVantrelFMX" / "Tracks";
    fs::create_directories(flights);
    fs::create_directories(tracks);
    std::ofstream(flights / "AF7664_LFML_LFMN.active.json") << "\xEF\xBB\xBF{\"active\":true,\"takeoff_loc";
    std::ofstream(flights / "AF7664_LFML_LFMN.active_telemetry.csv") << "time;phase;lat\r\n2025-06-01 09:00:00;CRU";
    std::ofstream(flights / "active_route_cache.json") << "{\"version\":\"2.42.8\",\"route_json\":";
    std::ofstream(tracks / "AF7664_LFML_LFMN.track.csv") << "43.5,6.3\r\nnot a number,x\r\n43.6\r\n\x01\x02";
    std::ofstream(flights / "flight_history.csv") << "date_vol;flight_key;trunc";

    const TRun run = folder.Fly(folder.WriteScenario("airborne", LoadScenario("airborne_start")));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("errors"), 0);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    // The truncated logbook is replaced by the header, then this flight's line.
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("takeoff_estimated"), "1");
    ExpectNoLiveOrRecoveryFiles(run);
    const std::vector<std::string> track = Lines(ReadText(tracks / "AF7664_LFML_LFMN.track.csv"));
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(track[0], "43.5,6.3"); // the readable point is kept, the rest of the file dropped
}

TEST(ScenarioFlight, FlightWithoutSampleAirportsIsRecordedUnderTheEfbRouteAirports)
{
    TScenarioFolder folder;
    const TRun run = folder.Fly(folder.WriteScenario("efb_airports_only", LoadScenario("efb_airports_only")));
    ASSERT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Num("flights_started"), 1);
    EXPECT_EQ(run.Num("flights_finished"), 1);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("flight_key"), "AF7664_LFML_LFMN");
}

} // namespace
