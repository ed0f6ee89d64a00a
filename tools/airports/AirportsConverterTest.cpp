/*
 * Checks the CSV reader on quoting and line ends. Checks the converter against fixture files from
 * the test data folder: the exact record lines, the header totals, the skip counters, and the
 * error raised for a missing column.
 */
#include "AirportsConverter.h"
#include "CsvReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vantrel::airports {
namespace {

// Reads the whole fixture in binary so CR LF line ends reach the parser unchanged.
std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(VANTREL_TEST_DATA_DIR "/airports/ourairports/") + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CsvReader, QuotedFieldsCommasDoubledQuotesAndLineBreaks)
{
    // The first row ends with CR LF after a trailing comma, which gives an empty fourth field. The
    // second row's quoted field keeps its LF, and ',,' gives an empty middle field.
    const auto rows = ParseCsv("a,\"b,c\",\"say \"\"hi\"\"\",\r\n\"two\nlines\",,x\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TCsvRow{"a", "b,c", "say \"hi\"", ""}));
    EXPECT_EQ(rows[1], (TCsvRow{"two\nlines", "", "x"}));
}

TEST(AirportsConverter, WritesSortedAirportsWithTheirOpenRunways)
{
    TConvertCounts counts;
    const std::string out = ConvertOurAirports(ReadFixture("airports.csv"), ReadFixture("runways.csv"),
                                               ReadFixture("countries.csv"), {"2026-08-07", "", "2026-12-13"}, counts);
    std::vector<std::string> records;
    std::istringstream lines(out);
    // Comment lines and empty lines are dropped, so only the A and R records are compared.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#')
            records.push_back(line);
    // Idents come out sorted as AAAA, LFMD, LFPG. The first LFMD runway has coordinates only at
    // its le end, so its he pair stays empty. Its le heading of 43 prints without decimals.
    const std::vector<std::string> expected = {
        "A|AAAA|small_airport|Closed-type|1|2|3|Nowhere|||XX|",
        "R|AAAA|100|10|TURF|0|0|01||||19||||",
        "A|LFMD|medium_airport|Cannes Mandelieu \"Côte\" "
        "Airport|43.547998|6.955176|13|Cannes/Mandelieu|LFMD|CEQ|FR|France",
        "R|LFMD|2493|59|ASP|0|0|04|43.5439|6.95411|43|22|||223.46|250",
        "R|LFMD|1805|164|grass|0|0|17L|||170|35R|||350|",
        "A|LFPG|large_airport|Charles de Gaulle International Airport|49.00896|2.554117|392|Paris (Roissy-en-France, "
        "Val-d'Oise)|LFPG|CDG|FR|France",
        "R|LFPG|13829|148|ASP|1|0|08L|48.995701|2.55274|85|26R|48.998798|2.61018|265|",
    };
    EXPECT_EQ(records, expected);
    EXPECT_NE(out.find("# Airports: 3 (large 1, medium 1, small 1); runways: 4; countries: 2\n"), std::string::npos);
    EXPECT_EQ(counts.ClosedRunways, 1);
    EXPECT_EQ(counts.OrphanRunways, 1);
    EXPECT_EQ(counts.SkippedAirports, 2);
}

TEST(AirportsConverter, MissingColumnIsAnError)
{
    TConvertCounts counts;
    // The airports text holds only id and ident, so the lookup of the type column throws;
    // countries.csv was parsed without error just before.
    EXPECT_THROW(ConvertOurAirports("\"id\",\"ident\"\n1,\"X\"\n", ReadFixture("runways.csv"),
                                    ReadFixture("countries.csv"), {}, counts),
                 std::runtime_error);
}

} // namespace
} // namespace vantrel::airports
