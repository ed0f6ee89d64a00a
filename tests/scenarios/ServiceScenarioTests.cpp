// Whole flights reported to the stand-in web service: flightrun signs in as a pilot and flies, then the
// tests read what the service stored in its SQLite file next to the files the flight left.

#include "Continuation.h"
#include "ScenarioRun.h"
#include "StandInServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace vantrel::scenariotest {
namespace {

constexpr const char* kEmail = "pilote@vantrel.test";
constexpr const char* kPassword = "vol-de-nuit-1931";

class ServiceScenarioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartService();
        ASSERT_TRUE(Service->Database().AddPilot(kEmail, kPassword, "Antoine Pilote", true));
        // The password reaches flightrun through a file, not its command line.
        PasswordFile = Folder.Data().parent_path() / "password.txt";
        std::ofstream(PasswordFile) << kPassword << "\n";
    }

    void StartService()
    {
        standin::TStandInOptions options;
        options.DatabasePath = (Folder.Data().parent_path() / "service.sqlite").string();
        Service = std::make_unique<standin::TStandInServer>(options);
        ASSERT_TRUE(Service->Start());
    }

    std::string SignIn(const std::string& url) const
    {
        return "--service-url " + url + " --service-email " + kEmail + " --service-password-file \"" +
               PasswordFile.string() + "\"";
    }
    std::string SignIn() const { return SignIn(Service->HttpBaseUrl()); }

    std::vector<standin::TRow> Flights()
    {
        return Service->Database().Query(
            "SELECT id, status, start_payload, finish_payload, plan_updates, abort_reason, start_requests, plan_json "
            "FROM flights ORDER BY id");
    }
    int Reports(const char* kind)
    {
        return std::stoi(
            Service->Database().Query(std::string("SELECT COUNT(*) FROM reports WHERE kind='") + kind + "'")[0][0]);
    }

    TScenarioFolder Folder;
    fs::path PasswordFile;
    std::unique_ptr<standin::TStandInServer> Service;
};

fs::path LoadScenarioPath(const std::string& name)
{
    return fs::path(VANTREL_SCENARIO_DIR) / (name + ".json");
}

// The pump must never wait on the service (a request may take up to 25 s). A busy machine can still hold a
// tick up for a second or so (the end-of-flight files, other processes), so the bound is generous.
constexpr double kLongestPumpGapMs = 3000;

enum EFlightColumn { kId, kStatus, kStartPayload, kFinishPayload, kPlanUpdates, kAbortReason, kStartRequests, kPlan };

json EfbRouteEvent(double at, const json& route)
{
    return {{"at", at}, {"type", "efbRoute"}, {"fragments", 2}, {"text", route}};
}

TEST_F(ServiceScenarioTest, AirlineFlightIsOpenedFollowedUpdatedAndClosedWithTheLogbookFigures)
{
    json scenario = LoadScenario("airline_1h");
    // A new route in cruise: the service flight's route is updated once.
    json route = scenario["events"][1]["text"];
    route["cruiseAltitude"] = 37000;
    scenario["events"].push_back(EfbRouteEvent(1500, route));
    // Ten minutes at the gate: a live position is skipped while the previous one is still on its way, and
    // at this clock a short stay would pass in a few milliseconds.
    scenario["profile"].back()["seconds"] = 600;
    const TRun run = Folder.Fly(Folder.WriteScenario("airline_service", scenario), SignIn());
    ASSERT_EQ(run.Exit, 0);
    ASSERT_EQ(run.Num("flights_finished"), 1);

    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    const auto& line = rows[0];
    const auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    const auto& f = flights[0];
    EXPECT_EQ(f[kStatus], "landed");
    EXPECT_EQ(f[kStartRequests], "1");
    EXPECT_EQ(f[kPlanUpdates], "1");
    EXPECT_EQ(json::parse(f[kPlan])["cruiseAltitude"], 37000);

    const json start = json::parse(f[kStartPayload]);
    EXPECT_EQ(start["flight_key"], line.at("flight_key"));
    EXPECT_EQ(start["departure_icao"], "LFPO");
    EXPECT_EQ(start["destination_icao"], "LFBO");
    EXPECT_EQ(start["flight_validated"], true);

    const json finish = json::parse(f[kFinishPayload]);
    EXPECT_EQ(std::to_string(finish["flight_id"].get<int64_t>()), f[kId]);
    EXPECT_EQ(finish["client_flight_key"], line.at("flight_key"));
    EXPECT_EQ(finish["runway"], line.at("runway"));
    EXPECT_EQ(finish["flight_seconds"], std::stoll(line.at("flight_seconds")));
    EXPECT_EQ(finish["landing_score"], std::stoi(line.at("landing_score")));
    EXPECT_EQ(finish["global_score"], std::stoi(line.at("global_score")));
    EXPECT_NEAR(finish["distance_nm"].get<double>(), D(line, "distance_nm"), 0.05);
    EXPECT_NEAR(finish["fuel_used_lbs"].get<double>(), D(line, "fuel_used_lbs"), 0.5);
    EXPECT_NEAR(finish["landing_fpm"].get<double>(), D(line, "landing_fpm"), 0.5);
    EXPECT_EQ(finish["simconnect_crash"], false);

    // Live positions every 15 s of the session, none lost, none doubled.
    const double expected = run.Num("sim_seconds") / 15.0;
    const int live = Reports("live_position");
    EXPECT_GE(live, int(expected) - 3);
    EXPECT_LE(live, int(expected) + 1);
    EXPECT_EQ(Reports("connection"), 1);
    // Parked after the landing, the aircraft is reported as such, not in the last phase of its flight.
    // Positions travel on threads of their own, so at this clock they may arrive out of order: look at all
    // of those at the destination's gate rather than at the last one to arrive.
    int parkedAtDestination = 0;
    for (const auto& row : Service->Database().Query("SELECT payload FROM reports WHERE kind='live_position'")) {
        const json p = json::parse(row[0]);
        if (p["latitude"].get<double>() < 44 && p["on_ground"] == true && p["ground_speed_kt"].get<double>() < 0.5) {
            EXPECT_EQ(p["phase"], "PARKING");
            ++parkedAtDestination;
        }
    }
    EXPECT_GT(parkedAtDestination, 0);
    // No stand-alone report address in the settings: nothing went there.
    EXPECT_EQ(Reports("standalone"), 0);
    EXPECT_FALSE(fs::exists(run.Flights() / "flight_finish_errors.log"));
}

TEST_F(ServiceScenarioTest, SlowFlightStartNeverHoldsThePumpAndTheFlightIsOpenedAndClosedOnce)
{
    Service->SetFailure("flight_start.php", {"", 200, "", 10000});
    const TRun run = Folder.Fly(LoadScenarioPath("airline_1h"), SignIn());
    ASSERT_EQ(run.Exit, 0);
    EXPECT_LT(run.Num("longest_tick_ms"), kLongestPumpGapMs) << "the pump waited on the service";
    ASSERT_EQ(run.Num("flights_finished"), 1);
    const auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0][kStatus], "landed");
    EXPECT_EQ(flights[0][kStartRequests], "1");
    EXPECT_EQ(std::to_string(json::parse(flights[0][kFinishPayload])["flight_id"].get<int64_t>()), flights[0][kId]);
}

// The pause abort reaches the service whether the service flight was open when the pause ran out, or
// its start was still on its way (the flight is gone when the id arrives: it is aborted then).
TEST_F(ServiceScenarioTest, TwentyOneMinutePauseAbortsTheServiceFlight)
{
    json scenario = LoadScenario("pause_21min");
    const json efb = LoadScenario("efb_route")["events"][1]["text"];
    scenario["events"].push_back({{"at", 2}, {"type", "bridgeOk"}});
    scenario["events"].push_back(EfbRouteEvent(5, efb));
    const fs::path file = Folder.WriteScenario("pause_service", scenario);
    for (long startDelayMs : {0L, 6000L}) {
        SCOPED_TRACE(startDelayMs);
        Service->Database().Query("DELETE FROM flights");
        Service->SetFailure("flight_start.php", {"", 200, "", startDelayMs});
        const TRun run = Folder.Fly(file, SignIn());
        ClearData(run);
        ASSERT_EQ(run.Exit, 0);
        ASSERT_EQ(run.Num("cancellations"), 1);
        const auto flights = Flights();
        ASSERT_EQ(flights.size(), 1u);
        EXPECT_EQ(flights[0][kStatus], "aborted");
        EXPECT_EQ(flights[0][kAbortReason], "SIM_PAUSE_20M");
        EXPECT_EQ(flights[0][kFinishPayload], "");
    }
}

TEST_F(ServiceScenarioTest, CrashClosesTheServiceFlightAsACrash)
{
    const TRun run = Folder.Fly(LoadScenarioPath("crash"), SignIn());
    ASSERT_EQ(run.Exit, 0);
    ASSERT_EQ(run.Num("crashes"), 1);
    const auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0][kStatus], "crash");
    const json finish = json::parse(flights[0][kFinishPayload]);
    EXPECT_EQ(std::to_string(finish["flight_id"].get<int64_t>()), flights[0][kId]);
    EXPECT_EQ(finish["simconnect_crash"], true);
    EXPECT_EQ(finish["runway"], "");
}

TEST_F(ServiceScenarioTest, RestartMidFlightKeepsTheSameServiceFlight)
{
    const fs::path scenario = LoadScenarioPath("airline_1h");
    const int killAt = 1500;
    const TRun killed = Folder.Fly(scenario, SignIn() + " --kill-at " + std::to_string(killAt));
    ASSERT_EQ(killed.Exit, 137);
    auto flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    ASSERT_EQ(flights[0][kStatus], "airborne");
    const auto records = FilesEndingWith(killed.Flights(), ".active.json");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(json::parse(ReadText(records[0]))["remote_flight_id"], std::stoll(flights[0][kId]));

    const int simAt = killAt - 2;
    const TRun resumed =
        Folder.Fly(scenario, SignIn() + " --sim-start-at " + std::to_string(simAt), ClockStartPlus(simAt).c_str());
    ASSERT_EQ(resumed.Exit, 0);
    ASSERT_EQ(resumed.Num("flights_finished"), 1);
    flights = Flights();
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0][kStatus], "landed");
    // The resumed flight never asked for a new start: its id came back from the recovery record.
    EXPECT_EQ(flights[0][kStartRequests], "1");
    EXPECT_EQ(std::to_string(json::parse(flights[0][kFinishPayload])["flight_id"].get<int64_t>()), flights[0][kId]);
}

TEST_F(ServiceScenarioTest, ServiceDownTheWholeFlightLosesNothingLocally)
{
    // A session kept from an earlier run, then the service goes away for the whole flight.
    const TRun first = Folder.Fly(LoadScenarioPath("airline_1h"), SignIn() + " --max-sim-seconds 5");
    ASSERT_EQ(first.Exit, 0);
    const std::string deadUrl = Service->HttpBaseUrl();
    Service->Stop();
    Service.reset();

    const TRun run = Folder.Fly(LoadScenarioPath("airline_1h"), "--service-url " + deadUrl);
    ASSERT_EQ(run.Exit, 0);
    ASSERT_EQ(run.Num("flights_finished"), 1);
    EXPECT_LT(run.Num("longest_tick_ms"), kLongestPumpGapMs);
    const auto rows = Logbook(run);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(FilesEndingWith(run.Flights(), "_telemetry.csv").size(), 1u);
    EXPECT_FALSE(OnlySummary(run, rows[0].at("flight_key")).is_null());
    ExpectNoLiveOrRecoveryFiles(run);
    // The refused finish is kept for later in the error log.
    const std::string log = ReadText(run.Flights() / "flight_finish_errors.log");
    EXPECT_NE(log.find("Endpoint : flight_finish.php"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(72, '-')), std::string::npos);
}

// Over HTTPS with a throw-away authority that only flightrun is told to trust.
TEST_F(ServiceScenarioTest, FlightIsReportedOverHttpsToAServiceOfATrustedAuthority)
{
    const fs::path certs = Folder.Data().parent_path() / "certs";
    fs::create_directories(certs);
    const std::string make =
        "cd '" + certs.string() +
        "' && ( openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
        "-days 2 -subj /CN=VantrelTestCA && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-keyout service.key -out service.csr -subj /CN=service && printf 'subjectAltName=IP:127.0.0.1\\n' > "
        "service.ext && openssl x509 -req -in service.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out service.pem "
        "-days 2 -extfile service.ext ) >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make the test certificates";
    standin::TStandInOptions options;
    options.DatabasePath = (Folder.Data().parent_path() / "service-tls.sqlite").string();
    options.HttpPort = -1;
    options.HttpsPort = 0;
    options.CertFile = (certs / "service.pem").string();
    options.KeyFile = (certs / "service.key").string();
    standin::TStandInServer tls(options);
    ASSERT_TRUE(tls.Start());
    ASSERT_TRUE(tls.Database().AddPilot(kEmail, kPassword, "Antoine Pilote", true));

    const TRun run = Folder.Fly(LoadScenarioPath("crash"),
                                SignIn(tls.HttpsBaseUrl()) + " --service-ca \"" + (certs / "ca.pem").string() + "\"");
    ASSERT_EQ(run.Exit, 0);
    const auto flights = tls.Database().Query("SELECT status FROM flights");
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0][0], "crash");
}

} // namespace
} // namespace vantrel::scenariotest
