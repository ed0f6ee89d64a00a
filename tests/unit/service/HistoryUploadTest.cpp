// The logbook upload: how a logbook line becomes the historical flight document, then whole uploads
// against the stand-in service (counts, progress, refusals, and a second upload that adds nothing).

#include "service/HistoryUpload.h"
#include "StandInFixture.h"
#include "records/LogbookFormat.h"

#include <fstream>
#include <utility>

namespace vantrel::test {
namespace {

// Splits a logbook line at semicolons that sit outside double quotes. A quote only flips the
// quoted state and is dropped from the field. Example: a;"b;c"; gives {"a", "b;c", ""}. The final
// push means n separators always give n+1 fields, and an empty line gives one empty field.
std::vector<std::string> Row(std::string_view line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else
            field.push_back(c);
    }
    fields.push_back(field);
    return fields;
}

// Lists member names in iteration order. The order test below compares this list, so it depends on
// the document keeping members in the order they were added.
std::vector<std::string> MemberNames(const TJson& doc)
{
    std::vector<std::string> names;
    for (auto it = doc.begin(); it != doc.end(); ++it)
        names.push_back(it.key());
    return names;
}

// The header has padded, mixed-case names in shuffled order. Traced through the row: " lfmn "
// becomes LFMN and fills destination_icao; " 12,5 " with a decimal comma gives 12.5; "12.0" is
// refused as a whole number of seconds; "0" and "TRUE" are flags; "+180" gives 180. The quoted
// "A320; neo" stays one field and moves from column aircraft to aircraft_title.
TEST(HistoricalFlightDocument, ReadsColumnsByNameWhateverTheirOrderCaseAndBlanks)
{
    const TLogbookColumns columns(" ARRIVAL_ICAO ;flight_key;Departure_Icao;distance_nm;flight_seconds;"
                                  "passengers_estimated;approach_stable_500;takeoff_estimated;aircraft;landing_fpm;"
                                  "passengers;runway");
    const TJson doc =
        BuildHistoricalFlightDocument(columns, Row(" lfmn ;K1;lfml; 12,5 ;12.0;0;TRUE;;\"A320; neo\";-142.5;+180;  "));
    EXPECT_EQ(doc["flight_key"], "K1");
    EXPECT_EQ(doc["departure_icao"], "LFML");
    EXPECT_EQ(doc["destination_icao"], "LFMN");
    EXPECT_EQ(doc["distance_nm"], 12.5);
    EXPECT_FALSE(doc.contains("flight_seconds")) << "a value with a fraction is no integer";
    EXPECT_EQ(doc["passengers_estimated"], false);
    EXPECT_EQ(doc["approach_stable_500"], true);
    EXPECT_FALSE(doc.contains("takeoff_estimated")) << "an empty flag is left out";
    EXPECT_EQ(doc["aircraft_title"], "A320; neo");
    EXPECT_EQ(doc["landing_fpm"], -142.5);
    EXPECT_EQ(doc["passengers"], 180);
    EXPECT_FALSE(doc.contains("runway")) << "a blank text is left out";
    EXPECT_FALSE(doc.contains("fuel_used_lbs")) << "a missing column is left out";
    // These three members are not read from the line, so they appear whatever the logbook holds.
    EXPECT_EQ(doc["app_version"], "2.45.1");
    EXPECT_EQ(doc["historical_import"], true);
    EXPECT_TRUE(doc["username"].is_string());
}

// Only some columns are written, yet the document must list every member below in the order the
// service expects, with the user, machine and import members last.
TEST(HistoricalFlightDocument, FullLogbookLineGivesEveryMemberInTheServiceOrder)
{
    TLogbookRecordWriter w;
    w.Text(ELogbookColumn::FlightKey, "LFML-LFMN-1").Text(ELogbookColumn::DepartureIcao, "LFML");
    w.Text(ELogbookColumn::ArrivalIcao, "LFMN").Text(ELogbookColumn::FlightNumber, "VTL123");
    w.Text(ELogbookColumn::Aircraft, "A320neo").Text(ELogbookColumn::TakeoffLocal, "2026-03-01 08:00:00");
    w.Text(ELogbookColumn::LandingLocal, "2026-03-01 09:00:00").Text(ELogbookColumn::Runway, "04R");
    w.Flag(ELogbookColumn::TakeoffEstimated, false).Integer(ELogbookColumn::FlightSeconds, 3600);
    w.Number(ELogbookColumn::DistanceNm, 120.25).Number(ELogbookColumn::FuelUsedLbs, 2400);
    const TJson doc = BuildHistoricalFlightDocument(TLogbookColumns(kLogbookHeaderLine), Row(w.Line()));
    const std::vector<std::string> expected = {"flight_key",
                                               "departure_icao",
                                               "destination_icao",
                                               "flight_number",
                                               "aircraft_title",
                                               "takeoff_at",
                                               "landed_at",
                                               "takeoff_estimated",
                                               "flight_seconds",
                                               "distance_nm",
                                               "fuel_used_lbs",
                                               "runway",
                                               "landing_fpm",
                                               "landing_score",
                                               "global_score",
                                               "touchdown_ground_speed_kt",
                                               "touchdown_g",
                                               "touchdown_pitch_deg",
                                               "touchdown_bank_deg",
                                               "wind_direction_deg",
                                               "wind_speed_kt",
                                               "crosswind_kt",
                                               "approach_stable_1000",
                                               "approach_stable_500",
                                               "approach_score_1000",
                                               "approach_vs_1000",
                                               "approach_ias_1000",
                                               "approach_bank_1000",
                                               "approach_gear_1000",
                                               "approach_flaps_1000",
                                               "approach_score_500",
                                               "approach_vs_500",
                                               "approach_ias_500",
                                               "approach_bank_500",
                                               "approach_gear_500",
                                               "approach_flaps_500",
                                               "approach_score_final",
                                               "passengers",
                                               "freight_kg",
                                               "payload_kg",
                                               "passengers_estimated",
                                               "username",
                                               "computername",
                                               "app_version",
                                               "historical_import"};
    EXPECT_EQ(MemberNames(doc), expected);
    EXPECT_EQ(doc["flight_seconds"], 3600);
    EXPECT_EQ(doc["distance_nm"], 120.25);
    EXPECT_EQ(doc["runway"], "04R");
}

// Makes a line whose key is K<i> and whose flight_seconds is 1800+i, so a stored payload can be
// traced to its line (K7 gives 1807). An empty arrival makes the line faulty.
std::string FlightLine(int i, std::string_view arrival = "LFMN")
{
    TLogbookRecordWriter w;
    w.Text(ELogbookColumn::FlightKey, "K" + std::to_string(i)).Text(ELogbookColumn::DepartureIcao, "LFML");
    w.Text(ELogbookColumn::ArrivalIcao, arrival).Integer(ELogbookColumn::FlightSeconds, 1800 + i);
    return w.Line();
}

class HistoryUploadTest : public StandInFixture {
protected:
    // Binary mode keeps the CRLF endings unchanged on disk. Lines are written as given, blank ones
    // included, after the standard header line.
    std::string WriteLogbook(const std::vector<std::string>& lines)
    {
        const std::string path = Folder.File("flight_history.csv");
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF" << kLogbookHeaderLine << "\r\n";
        for (const std::string& l : lines)
            out << l << "\r\n";
        return path;
    }
    // Calls the upload directly with the account's transport and target. Passing null for progress
    // ignores the reports; the callback captures progress by reference and is used only during the
    // call.
    THistoryUploadResult Upload(const std::string& path, std::vector<std::pair<int, int>>* progress = nullptr)
    {
        return SyncHistoricalFlights(*Account->Transport(), Account->Target(), path, [&](int done, int total) {
            if (progress)
                progress->emplace_back(done, total);
        });
    }
    size_t StoredFlights() { return Server->Database().Query("SELECT flight_key FROM history").size(); }
};

// Traced: five lines, of which the two blank ones are ignored, so three are counted. K1 is added,
// K2 is already seeded on the service, and the third has no arrival and is an error without being
// sent, which gives 2 hits. Any error makes Success false. The progress total is 3 from the first
// report, so blank lines are excluded from it.
TEST_F(HistoryUploadTest, CountsAddedPresentAndFaultyLinesWithProgress)
{
    LogIn();
    // The service already holds K2; the third flight has no arrival; blank lines are neither sent nor counted.
    ASSERT_TRUE(
        Server->Database().AddHistoricalFlight(Server->Database().PilotByToken(Account->Token())->Id, "K2", "{}"));
    const std::string path = WriteLogbook({FlightLine(1), "", FlightLine(2), "   ", FlightLine(3, "")});
    std::vector<std::pair<int, int>> progress;
    const THistoryUploadResult r = Upload(path, &progress);
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Message, "Synchronisation terminée : 1 ajouté(s), 1 déjà présent(s), 1 erreur(s).");
    EXPECT_EQ(Server->Hits("historical_flight.php"), 2) << "a line without arrival is not sent";
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

// The second run still sends all 25 lines (50 hits in all), and the service answers that each one
// is already there. The table stays at 25, and K7's payload holds 1807, which shows the stored
// document is the one built from its own line.
TEST_F(HistoryUploadTest, SecondUploadSendsEachFlightOnceMoreAndAddsNothing)
{
    LogIn();
    std::vector<std::string> lines;
    for (int i = 1; i <= 25; ++i)
        lines.push_back(FlightLine(i));
    const std::string path = WriteLogbook(lines);
    THistoryUploadResult r = Upload(path);
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(r.Message, "Synchronisation terminée : 25 ajouté(s), 0 déjà présent(s), 0 erreur(s).");
    EXPECT_EQ(Server->Hits("historical_flight.php"), 25);
    r = Upload(path);
    EXPECT_TRUE(r.Success);
    EXPECT_EQ(r.Message, "Synchronisation terminée : 0 ajouté(s), 25 déjà présent(s), 0 erreur(s).");
    EXPECT_EQ(Server->Hits("historical_flight.php"), 50);
    EXPECT_EQ(StoredFlights(), 25u);
    const auto rows = Server->Database().Query("SELECT payload FROM history WHERE flight_key = 'K7'");
    ASSERT_EQ(rows.size(), 1u);
    const TJson stored = TJson::parse(rows[0][0]);
    EXPECT_EQ(stored["flight_seconds"], 1807);
    EXPECT_EQ(stored["historical_import"], true);
}

// The refusals are checked in order: no account, a missing file (whose path ends the message), and
// a file with a header but no flights. The loop logs in once, before the second case, and stays
// logged in.
TEST_F(HistoryUploadTest, RefusalsSendNothing)
{
    const std::string headerOnly = WriteLogbook({});
    struct TCase {
        bool loggedIn;
        std::string path;
        std::string message;
    } cases[] = {
        {false, headerOnly, "Vous devez être identifié pour synchroniser l'historique."},
        {true, Folder.File("absent.csv"), "Aucun historique local trouvé : " + Folder.File("absent.csv")},
        {true, headerOnly, "L'historique local ne contient aucun vol terminé."},
    };
    for (const TCase& c : cases) {
        if (c.loggedIn && !Account->IsAuthenticated())
            LogIn();
        const THistoryUploadResult r = Upload(c.path);
        EXPECT_FALSE(r.Success) << c.message;
        EXPECT_EQ(r.Message, c.message);
        EXPECT_EQ(r.Imported + r.Skipped + r.Errors, 0) << c.message;
    }
    EXPECT_EQ(Server->Hits("historical_flight.php"), 0);
}

// Each of the four failure modes must turn both lines into errors. Four runs times two lines gives
// 8 hits, which proves a failing line does not stop the run. An ok of "oui" is not accepted as
// true.
TEST_F(HistoryUploadTest, FailedAnswersCountAsErrorsAndTheRunGoesOn)
{
    LogIn();
    const std::string path = WriteLogbook({FlightLine(1), FlightLine(2)});
    const standin::TFailure failures[] = {
        {"status", 500, "<html>panne</html>", 0},
        {"non_json", 200, "", 0},
        {"body", 200, R"({"ok":false,"message":"refusé"})", 0},
        {"body", 200, R"({"ok":"oui"})", 0},
    };
    for (const standin::TFailure& f : failures) {
        Server->SetFailure("historical_flight.php", f);
        const THistoryUploadResult r = Upload(path);
        EXPECT_FALSE(r.Success) << f.Mode << " " << f.Body;
        EXPECT_EQ(r.Message, "Synchronisation terminée : 0 ajouté(s), 0 déjà présent(s), 2 erreur(s).")
            << f.Mode << " " << f.Body;
    }
    EXPECT_EQ(Server->Hits("historical_flight.php"), 8);
    EXPECT_EQ(StoredFlights(), 0u);
}

} // namespace
} // namespace vantrel::test
