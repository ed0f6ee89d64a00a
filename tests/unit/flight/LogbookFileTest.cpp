/*
 * Tests of the semicolon-separated logbook: the 48-column header, how a finished flight becomes
 * one record line, the duration and fuel helpers, and the header upkeep that runs before each
 * append. A record is built by CompleteFinishedFlight and then BuildLogbookLine. It is written by
 * UpkeepLogbookHeader followed by AppendLogbookLine, the order the upkeep cases follow. Upkeep
 * reports failure by return value, while an append failure throws EVantrelError.
 */
#include "flight/LogbookFile.h"

#include "FlightHistoryTestSupport.h"
#include "platform/TextFile.h"
#include "support/TempFolder.h"
#include "util/Csv.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel {
namespace {

// The byte-order mark that upkeep puts in front of any header it writes or replaces.
const std::string kBom = "\xEF\xBB\xBF";
// Must equal kLogbookHeaderLine byte for byte. The record tests index fields by this column order,
// for example 2 flight_number, 7 takeoff_local and 15 runway.
const std::string kHeader =
    "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;takeoff_local;"
    "takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;landing_score;runway;"
    "ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;wind_direction;wind_speed;crosswind;"
    "approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;aircraft;approach_score_1000;"
    "approach_vs_1000;approach_ias_1000;approach_bank_1000;approach_gear_1000;approach_flaps_1000;"
    "approach_score_500;approach_vs_500;approach_ias_500;approach_bank_500;approach_gear_500;approach_flaps_500;"
    "approach_score_final;passengers;freight_kg;payload_kg;passengers_estimated;fuel_used_kg;fuel_kg_per_nm;"
    "fuel_cost_eur";

TEST(Logbook, HeaderHas48Columns)
{
    EXPECT_EQ(kLogbookHeaderLine, kHeader);
    EXPECT_EQ(CsvSplit(kHeader, ';').size(), 48u);
}

TEST(Logbook, RecordLineWithQuotingAndAll48Columns)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    CompleteFinishedFlight(f);
    const std::string line = BuildLogbookLine(f);
    // Text fields are quoted and any inner quote is doubled (flight number AF12"3), while numbers
    // are bare. The 3725 s flight shows as 01:02 in hours and minutes.
    EXPECT_EQ(line, "\"2024-03-05\";\"AF12_LFPG_DIAP\";\"AF12\"\"3\";\"LFPG\";\"France\";\"DIAP\";\"Côte d'Ivoire\";"
                    "\"2024-03-05 13:05:04\";0;\"2024-03-05 14:07:09\";\"01:02\";3725;200;-142.5;9;\"21\";"
                    "128.5;1.18;4.25;-0.5;250;12;6.5;1;0;87;4000;\"Airbus A320neo Air France\";"
                    "100;-700;140;5;1;3;75;-1100;138.5;-2.25;0;4;85;150;1999.5;14750.25;1;"
                    "1814.36948;9.0718474;2387.0933500568");
    EXPECT_EQ(CsvSplit(line, ';').size(), 48u);
}

TEST(Logbook, EmptyTextsAndUnsetTakeoffAreEmptyQuotedFields)
{
    TFinishedFlight f = test::SampleFinishedFlight();
    f.FFlightIdentifier.clear();
    f.FRunway = "2\r\n1";
    f.FTakeoffTime.reset();
    f.FTakeoffEstimated = true;
    CompleteFinishedFlight(f);
    const auto fields = CsvSplit(BuildLogbookLine(f), ';');
    ASSERT_EQ(fields.size(), 48u);
    EXPECT_EQ(fields[2], "");
    EXPECT_EQ(fields[7], "");
    // The estimated flag is still written as 1 when the takeoff time is unset.
    EXPECT_EQ(fields[8], "1");
    // With no takeoff time there is no measurable span, so flight_time and flight_seconds both
    // fall to zero.
    EXPECT_EQ(fields[10], "00:00");
    EXPECT_EQ(fields[11], "0");
    EXPECT_EQ(fields[15], "2  1"); // a line break would split the record
    // The empty flight number is still written as a quoted empty field, which keeps the column
    // count at 48.
    EXPECT_NE(BuildLogbookLine(f).find(";\"\";\"LFPG\";"), std::string::npos);
}

// Durations are truncated to whole minutes and hours do not wrap at 24: 59 s is 00:00 and 360000 s
// is 100:00. Negative spans show as 00:00.
TEST(Logbook, DurationFormat)
{
    const std::pair<int64_t, const char*> cases[] = {{3725, "01:02"}, {360000, "100:00"}, {59, "00:00"},
                                                     {-5, "00:00"},   {0, "00:00"},       {86399, "23:59"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatFlightDuration(seconds), text) << seconds;
}

TEST(Logbook, FuelFiguresAndFlightSeconds)
{
    // Fuel on board rising from 5000 to 7000 counts as nothing used, so weight, mass and cost are
    // all zero.
    TFuelFigures refuelled = ComputeFuelFigures(5000, 7000, 300);
    EXPECT_EQ(refuelled.FUsedLbs, 0);
    EXPECT_EQ(refuelled.FUsedKg, 0);
    EXPECT_EQ(refuelled.FCostEur, 0);
    // 1000 lb burnt converts to 453.59237 kg, yet over 0.005 NM the per-mile figure is 0 rather
    // than a huge ratio.
    TFuelFigures tiny = ComputeFuelFigures(5000, 4000, 0.005);
    EXPECT_EQ(tiny.FKgPerNm, 0);
    EXPECT_NEAR(tiny.FUsedKg, 453.59237, 1e-9);

    const TLocalDateTime landing{2024, 3, 6, 0, 10, 0, 0, 0};
    // The span crosses midnight and the 900 in the takeoff time puts it just under 1200 s. The
    // result 1199 shows the fraction is dropped.
    EXPECT_EQ(FlightSecondsBetween(TLocalDateTime{2024, 3, 5, 23, 50, 0, 900, 0}, landing), 1199);
    EXPECT_EQ(FlightSecondsBetween(std::nullopt, landing), 0);
    // A takeoff later than the landing gives 0, not a negative span.
    EXPECT_EQ(FlightSecondsBetween(TLocalDateTime{2024, 3, 6, 1, 0, 0, 0, 0}, landing), 0);
}

// One upkeep scenario: the file content before (or no file at all), and the exact bytes expected
// after upkeep plus one append of "R".
struct TUpkeepCase {
    const char* Label;
    std::optional<std::string> Before; // nullopt = no file
    std::string After;                 // after upkeep and the append of "R"
};

TEST(Logbook, HeaderUpkeepAndAppend)
{
    const std::string H = kHeader;
    const TUpkeepCase cases[] = {
        {"first landing ever", std::nullopt, kBom + H + "\r\nR\r\n"},
        {"old header: replaced, old data lines kept as they are", kBom + "date_vol;flight_key\r\nold;1\r\nold;2\r\n",
         kBom + H + "\r\nold;1\r\nold;2\r\nR\r\n"},
        {"old header without byte-order mark gets one", "date_vol;x\r\nold;1\r\n", kBom + H + "\r\nold;1\r\nR\r\n"},
        {"one line without CR LF: the header alone", kBom + "date_vol;flight_key", kBom + H + "\r\nR\r\n"},
        {"current header: untouched", kBom + H + "\r\nA;1\r\n", kBom + H + "\r\nA;1\r\nR\r\n"},
        {"current header, no byte-order mark: untouched", H + "\r\nA;1\r\n", H + "\r\nA;1\r\nR\r\n"},
        {"empty file gets the header", "", kBom + H + "\r\nR\r\n"},
        {"byte-order mark only gets the header", kBom, kBom + H + "\r\nR\r\n"},
        {"old header with LF line ends keeps its lines", "date_vol;x\nold;1\nold;2\n",
         kBom + H + "\nold;1\nold;2\nR\r\n"},
        {"last line without CR LF is closed before the record", kBom + H + "\r\nA;1", kBom + H + "\r\nA;1\r\nR\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // Each case gets its own temporary folder, so no file carries over between cases.
        test::TTempFolder dir;
        const std::string path = dir.File("flight_history.csv");
        if (c.Before) {
            ASSERT_TRUE(ReplaceFileContent(path, *c.Before));
        }
        // Upkeep rewrites only the first line. Old data lines and their LF endings are kept, and a
        // current header is left alone even without a byte-order mark.
        EXPECT_TRUE(UpkeepLogbookHeader(path));
        // The append always ends the record with CR LF, and first closes a last line that has no
        // line end.
        AppendLogbookLine(path, "R");
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(path, bytes));
        EXPECT_EQ(bytes, c.After);
    }
}

TEST(Logbook, UpkeepErrorsAreSwallowedAppendErrorsAreNot)
{
    // A missing folder makes upkeep return false instead of throwing, while the append to the same
    // path throws. A caller can therefore ignore the first failure but must handle the second.
    EXPECT_FALSE(UpkeepLogbookHeader("/nonexistent-folder-vantrel/flight_history.csv"));
    EXPECT_THROW(AppendLogbookLine("/nonexistent-folder-vantrel/flight_history.csv", "R"), EVantrelError);
}

} // namespace
} // namespace vantrel
