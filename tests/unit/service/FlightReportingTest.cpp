// Flight start and finish answers, the background reports and their preconditions, against the
// stand-in service.

#include "StandInFixture.h"

namespace vantrel::test {
namespace {

using FlightReportingTest = StandInFixture;

// The one start document every start test sends; because the flight_key stays K1, the second start
// in StartAndFinishFileOneFlightOnTheService is expected to get back the same service flight id.
// plan_json holds the plan as a JSON string, not as a nested object.
const char kStartDoc[] = R"({"flight_key":"K1","departure_icao":"LFPG","destination_icao":"EGLL","plan_json":"{}"})";

struct TStartCase {
    const char* Name;
    // Filled as mode ("status", "body" or "non_json"), HTTP status, body and a last number that
    // these cases keep at 0.
    standin::TFailure Failure;
    bool Success;
    std::string MessagePart; // the message contains it
    std::string MessageEnd;  // and ends with it
};

class StartAnswerTest : public StandInFixture, public ::testing::WithParamInterface<TStartCase> {};

TEST_P(StartAnswerTest, IsReadAsTheServiceMeantIt)
{
    const auto& c = GetParam();
    LogIn();
    Server->SetFailure("flight_start.php", c.Failure);
    TFlightStartResult r;
    // StartFlight returns true even for the failing answers, so its return value and r.Success are
    // separate results; it returns false only in NothingIsSentWithoutAnAccount, where no account
    // is logged in.
    ASSERT_TRUE(Account->StartFlight(kStartDoc, r));
    EXPECT_EQ(r.Success, c.Success) << r.Message;
    EXPECT_NE(r.Message.find(c.MessagePart), std::string::npos) << r.Message;
    // Guards the substr below: if the message were shorter than MessageEnd, the unsigned
    // subtraction would wrap and substr would throw instead of failing the test.
    ASSERT_GE(r.Message.size(), c.MessageEnd.size());
    EXPECT_EQ(r.Message.substr(r.Message.size() - c.MessageEnd.size()), c.MessageEnd) << r.Message;
    // A refused start must not leave a usable flight id behind; zero or negative counts as no
    // flight.
    if (!c.Success) {
        EXPECT_LE(r.FlightId, 0);
    }
}

// Each failing case checks a part of the message and its exact ending. Empty500 expects the
// placeholder shown for an empty body. TwoToThe63 sends 9223372036854775808, one above the largest
// signed 64-bit value, so it must be refused rather than wrap. Negative and IdAsObject show that
// the raw answer is appended verbatim, because the messages end with "-1}" and "}}". The lambda
// names each instance after Name.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartAnswerTest,
    ::testing::Values(
        TStartCase{"Normal", {}, true, "Vol synchronisé", "Vol synchronisé"},
        TStartCase{"Empty500",
                   {"status", 500, "", 0},
                   false,
                   "HTTP : 500\r\nEndpoint : flight_start.php\r\n\r\nRéponse serveur :\r\n",
                   "(réponse vide)"},
        TStartCase{"NoFlightId",
                   {"body", 200, R"({"ok":true})", 0},
                   false,
                   "Le serveur a répondu mais aucun flight_id valide n'a été reçu.\r\nRéponse brute :\r\n",
                   R"({"ok":true})"},
        TStartCase{"Negative", {"body", 200, R"({"flight_id":-1})", 0}, false, "aucun flight_id valide", "-1}"},
        TStartCase{"TwoToThe63",
                   {"body", 200, R"({"flight_id":9223372036854775808})", 0},
                   false,
                   "aucun flight_id valide",
                   "808}"},
        TStartCase{"IdAsObject", {"body", 200, R"({"flight_id":{"v":3}})", 0}, false, "aucun flight_id valide", "}}"},
        TStartCase{"NotJson", {"non_json", 200, "", 0}, false, "Réponse serveur non JSON :\r\n<html>", "</html>"}),
    [](const auto& info) { return std::string(info.param.Name); });

// One flight_finish.php body and the verdict expected from it.
struct TFinishCase {
    const char* Name;
    std::string Body;
    bool Success;
    std::string Message; // exact on success, contained on failure
};

class FinishAnswerTest : public StandInFixture, public ::testing::WithParamInterface<TFinishCase> {};

TEST_P(FinishAnswerTest, IsReadAsTheServiceMeantIt)
{
    const auto& c = GetParam();
    LogIn();
    // Every finish case is served as HTTP 200, so only the body decides the result.
    Server->SetFailure("flight_finish.php", {"body", 200, c.Body, 0});
    TFlightFinishResult r = Account->FinishFlight(R"({"client_flight_key":"K1"})");
    EXPECT_EQ(r.Success, c.Success);
    // A success message is compared whole. A failure message is only searched, because it may
    // carry the raw answer after it, as NotJson expects.
    if (c.Success) {
        EXPECT_EQ(r.Message, c.Message);
    } else {
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << r.Message;
    }
}

// Diverted and Planned show that lowercase ICAO codes come back uppercased. Planned has no
// arrival_result, so the message falls back to planned_destination_icao. arrival_result is matched
// for both "DIVERTED" and lowercase "crash". NotUpdated fails although ok is true. WrongTypes
// shows that 1 and "oui" are not taken as booleans and get the same message as unparsable text.
INSTANTIATE_TEST_SUITE_P(
    Answers, FinishAnswerTest,
    ::testing::Values(
        TFinishCase{"Diverted", R"({"ok":true,"updated":true,"arrival_result":"DIVERTED","landing_icao":"lfpo"})", true,
                    "DÉROUTEMENT → LFPO"},
        TFinishCase{"Planned", R"({"ok":true,"updated":true,"planned_destination_icao":"egll"})", true, "POSÉ → EGLL"},
        TFinishCase{"Crash", R"({"ok":true,"updated":true,"arrival_result":"crash"})", true, "CRASH"},
        TFinishCase{"OffAirport", R"({"ok":true,"updated":true,"arrival_result":"off_airport"})", true,
                    "ATTERRISSAGE HORS AÉROPORT"},
        TFinishCase{"NotUpdated", R"({"ok":true,"updated":false})", false,
                    "Le serveur a répondu OK mais le vol AIRBORNE n'a pas été mis à jour."},
        TFinishCase{"WrongTypes", R"({"ok":1,"updated":"oui"})", false, "Réponse serveur invalide ou non JSON."},
        TFinishCase{"NotJson", "pas du JSON", false,
                    "Réponse serveur invalide ou non JSON.\r\nRéponse brute :\r\npas du JSON"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FlightReportingTest, StartAndFinishFileOneFlightOnTheService)
{
    LogIn();
    TFlightStartResult r;
    ASSERT_TRUE(Account->StartFlight(kStartDoc, r));
    ASSERT_TRUE(r.Success) << r.Message;
    // The same flight asked again (a restart before the answer was kept) gets the same service flight.
    TFlightStartResult again;
    ASSERT_TRUE(Account->StartFlight(kStartDoc, again));
    EXPECT_EQ(again.FlightId, r.FlightId);

    // Three queued plan updates, of which only the first may reach flight_plan.php: the blank
    // route and flight id 0 are dropped before sending.
    Account->UpdateFlightPlanAsync(r.FlightId, R"({"route":"LFPG DCT EGLL"})");
    Account->UpdateFlightPlanAsync(r.FlightId, "   ");     // blank route: nothing sent
    Account->UpdateFlightPlanAsync(0, R"({"route":"x"})"); // no service flight: nothing sent
    // Waits for the background queue to drain before counting hits; without it the count could be
    // read before the send happened.
    ASSERT_TRUE(Account->Background().WaitIdle(5000));
    EXPECT_EQ(Server->Hits("flight_plan.php"), 1);

    // The finish document carries the flight id returned by the start, which ties the landing to
    // that service flight.
    std::string finish = R"({"flight_id":)" + std::to_string(r.FlightId) +
                         R"(,"client_flight_key":"K1","destination_icao":"EGLL","runway":"27L"})";
    TFlightFinishResult f = Account->FinishFlight(finish);
    EXPECT_TRUE(f.Success) << f.Message;
    EXPECT_EQ(f.Message, "POSÉ → EGLL");
    // A single row shows that the repeated start created no second flight. plan_updates equal to 1
    // confirms that the two dropped updates never arrived.
    auto rows = Server->Database().Query("SELECT id, status, plan_updates FROM flights");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], std::to_string(r.FlightId));
    EXPECT_EQ(rows[0][1], "landed");
    EXPECT_EQ(rows[0][2], "1");
}

TEST_F(FlightReportingTest, AbortUsesThePauseReasonWhenBlankAndNeedsAFlight)
{
    LogIn();
    TFlightStartResult r;
    ASSERT_TRUE(Account->StartFlight(kStartDoc, r));
    // Flight id 0 is dropped. The blank reason on the real flight is stored as SIM_PAUSE_20M, as
    // the row check below shows.
    Account->AbortFlightAsync(0, "x");
    Account->AbortFlightAsync(r.FlightId, "  ");
    ASSERT_TRUE(Account->Background().WaitIdle(5000));
    EXPECT_EQ(Server->Hits("flight_abort.php"), 1);
    auto rows = Server->Database().Query("SELECT status, abort_reason FROM flights");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (standin::TRow{"aborted", "SIM_PAUSE_20M"}));
}

// No LogIn here: the synchronous calls refuse at once, and the queued ones must also send nothing.
TEST_F(FlightReportingTest, NothingIsSentWithoutAnAccount)
{
    TFlightStartResult r;
    EXPECT_FALSE(Account->StartFlight(kStartDoc, r));
    TFlightFinishResult f = Account->FinishFlight("{}");
    EXPECT_FALSE(f.Success);
    EXPECT_EQ(f.Message, "Compte Vantrel non authentifié.");
    Account->SendLivePositionAsync("{}");
    Account->SendConnectionAsync("{}");
    // Still waits for the queue, so a send that slipped through would have been counted.
    ASSERT_TRUE(Account->Background().WaitIdle(5000));
    EXPECT_EQ(Server->Hits("flight_start.php") + Server->Hits("flight_finish.php") + Server->Hits("live_position.php") +
                  Server->Hits("connection.php"),
              0);
}

TEST_F(FlightReportingTest, BackgroundReportsArriveWithTheirDocument)
{
    LogIn();
    Account->SendConnectionAsync(R"({"aircraft_title":"A320"})");
    Account->SendLivePositionAsync(R"({"aircraft_title":"A320","latitude":48.5})");
    ASSERT_TRUE(Account->Background().WaitIdle(5000));
    // Ordering by kind puts connection before live_position whatever order they arrived in. The
    // payloads must be stored exactly as sent.
    auto rows = Server->Database().Query("SELECT kind, payload FROM reports ORDER BY kind");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (standin::TRow{"connection", R"({"aircraft_title":"A320"})"}));
    EXPECT_EQ(rows[1], (standin::TRow{"live_position", R"({"aircraft_title":"A320","latitude":48.5})"}));
}

} // namespace
} // namespace vantrel::test
