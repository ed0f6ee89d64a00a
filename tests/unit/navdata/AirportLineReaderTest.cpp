/*
 * Checks the airport text reader at three levels: the number parser against the standard library's
 * from_chars, the database's splitting of bar-separated lines and its handling of invalid UTF-8,
 * and the table builder fed line pieces against the same builder fed the whole text. The database
 * tests call LoadFromText and read the results back through AirportCount, Airports and Loaded. The
 * builder test keeps a fixed order: every piece is counted into a TAirportTextSizes, the builder
 * is made from those sizes, and then the same pieces are read and finished.
 */
#include "navdata/AirportLineReader.h"
#include "navdata/AirportDatabase.h"
#include "navdata/AirportTableBuilder.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {
namespace {

// The same bits as the general parser gives, or both refuse.
void ExpectSameAsGeneralParser(const std::string& text)
{
    double expected = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::general);
    // Readable means no error, the whole text consumed and a finite result. So 1e400 fails as out
    // of range. 5e, 0x10 and 1,5 leave characters unread. nan and inf parse but are refused as not
    // finite.
    const bool readable = r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(expected);
    // No case expects 12345 as its result, so a parser that reports success without writing the
    // value fails the bit comparison.
    double value = 12345;
    ASSERT_EQ(ParseAirportNumber(text, value), readable) << text;
    if (readable) {
        // The bits are compared rather than the values so that -0 must come back as negative zero,
        // since EXPECT_EQ would also accept positive zero.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " gave " << value;
    }
}

TEST(AirportNumber, EveryFormReadsAsTheGeneralParserReadsIt)
{
    for (const char* text : {"0",
                             "-0",
                             "-0.0",
                             "48.7233",
                             "-122.375",
                             "0.1",
                             "0.3",
                             "1.",
                             ".5",
                             "-.5",
                             "5e",
                             "1e3",
                             "1.5E-3",
                             "123456789012345",
                             "12345678901234.5",
                             "1234567890123456",
                             "9007199254740993",
                             "0.000000000000001",
                             "0.0000000000000001",
                             "00012.000",
                             "48.7233333333333333333333",
                             "1e400",
                             "nan",
                             "inf",
                             "-",
                             ".",
                             "1_0",
                             "0x10",
                             "1,5"})
        ExpectSameAsGeneralParser(text);

    // Plain decimals of every length around the fifteen digits a double holds exactly.
    std::mt19937_64 random(20261213);
    // The fixed seed gives the same 200000 texts on every run, so any failure can be reproduced.
    for (int i = 0; i < 200000; ++i) {
        // Each text has one to eighteen digits, so the texts fall on both sides of fifteen
        // significant digits.
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string text;
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0)
            text.insert(random() % text.size() + (random() % 2), ".");
        if (random() % 2 == 0)
            text.insert(0, "-");
        ExpectSameAsGeneralParser(text);
        // The test stops at the first mismatch so that one broken form does not fill the log with
        // thousands of failures.
        if (HasFailure())
            return;
    }
}

TEST(AirportNumber, BlanksAndOneLeadingPlusAreAllowed)
{
    struct TCase {
        const char* Text;
        bool Readable;
        double Value;
    };
    // Blanks may surround the number, and one plus may lead it, even before a minus as in +-5. A
    // second plus, blanks only, an empty text or a blank between digits is refused.
    const TCase cases[] = {{" 12.5\t", true, 12.5}, {"+7", true, 7},  {"+-5", true, -5}, {"++5", false, 0},
                           {"+", false, 0},         {"  ", false, 0}, {"", false, 0},    {"1 2", false, 0}};
    for (const TCase& c : cases) {
        double value = 99;
        EXPECT_EQ(ParseAirportNumber(c.Text, value), c.Readable) << c.Text;
        if (c.Readable) {
            EXPECT_EQ(value, c.Value) << c.Text;
        }
    }
}

TEST(AirportLines, FieldsOfEveryLengthAreSplitAtEachBar)
{
    // Field lengths in rotation put the bars at every place of the words the line is searched by.
    std::string text;
    const auto field = [](int length, char c) { return std::string(static_cast<std::size_t>(length), c); };
    // Forty lines have field lengths that cycle with different periods. Every fourth line also
    // carries eight extra fields, which must not change the fields that are read.
    for (int i = 0; i < 40; ++i)
        text += "A|I" + std::to_string(i) + "|small_airport|" + field(i % 19, 'n') + "|1|2|3|" + field(i % 7, 'm') +
                "|" + field(i % 3, 'g') + "|" + field(i % 5, 'i') + "|" + field(i % 2 + 1, 'c') + "|" +
                field(i % 11, 'k') + (i % 4 == 0 ? "|x|y|z|w|v|u|t|s" : "") + "\n";
    TAirportDatabase db;
    db.LoadFromText(text, "mem");
    ASSERT_EQ(db.AirportCount(), 40);
    for (int i = 0; i < 40; ++i) {
        const TAirportInfo a = db.Airports()[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.Ident, "I" + std::to_string(i));
        EXPECT_EQ(a.Name, field(i % 19, 'n')) << i;
        EXPECT_EQ(a.Municipality, field(i % 7, 'm')) << i;
        EXPECT_EQ(a.GPSCode, field(i % 3, 'g')) << i;
        EXPECT_EQ(a.IATACode, field(i % 5, 'i')) << i;
        // The code is written as lower-case c but read back as C, so the loader upper-cases
        // country codes.
        EXPECT_EQ(a.CountryCode, field(i % 2 + 1, 'C')) << i;
        EXPECT_EQ(a.CountryName, field(i % 11, 'k')) << i;
        // The sixth field is the longitude, which is 2 on every line.
        EXPECT_EQ(a.Longitude, 2);
    }
}

TEST(AirportLines, InvalidTextIsReportedOnItsLineAfterTheLinesBeforeIt)
{
    // This valid line has accented letters, so genuine multibyte UTF-8 must pass and only the
    // broken sequences may fail.
    const std::string good = "A|GOOD|small_airport|Aéroport de la Côte|1|2|3|T|||\n";
    struct TCase {
        const char* Name;
        std::string Text;
        int Line;
        int Kept; // airports read before the fault
    };
    // Each case puts a different broken sequence in a different place: a stray byte after plain
    // text, a lead byte cut off by a line end, a sequence cut off by the end of the text, an
    // encoded surrogate, and an overlong form. The comment line and the CR LF ends still count as
    // lines.
    const TCase cases[] = {
        {"after a long ASCII stretch", good + good + "A|BAD|small_airport|Long ASCII name \xFF here|1|2|3|T|||\n", 3,
         2},
        {"lead byte ending the line", good + "A|BAD|small_airport|Name\xC3\nA|NEXT|small_airport|N|1|2|3|T|||\n", 2, 1},
        {"cut at the end of the text", good + good + good + "A|BAD|small_airport|\xE2\x82", 4, 3},
        {"surrogate after CR LF lines", good + "# note\r\n" + "A|BAD|small_airport|\xED\xA0\x80|1|2|3|T|||\r\n", 3, 1},
        {"overlong form", "A|BAD|small_airport|\xC0\xAF|1|2|3|T|||\n" + good, 1, 0},
    };
    for (const TCase& c : cases) {
        TAirportDatabase db;
        try {
            db.LoadFromText(c.Text, "bad.dat");
            ADD_FAILURE() << c.Name << ": no error";
        } catch (const EVantrelError& e) {
            // The message gives the line number, counted from 1, and the source name passed to
            // LoadFromText.
            EXPECT_EQ(std::string(e.what()),
                      "Texte UTF-8 invalide à la ligne " + std::to_string(c.Line) + " de la base aéroports : bad.dat")
                << c.Name;
        }
        // After a fault the database is not loaded, even though the airports read before the fault
        // are kept.
        EXPECT_FALSE(db.Loaded()) << c.Name;
        int goodLines = 0;
        for (const TAirportInfo a : db.Airports())
            goodLines += a.Ident == "GOOD";
        EXPECT_EQ(goodLines, db.AirportCount()) << c.Name;
        EXPECT_EQ(db.AirportCount(), c.Kept) << c.Name;
    }
}

TEST(AirportTableBuilder, LinePiecesBuildTheTableTheWholeTextBuilds)
{
    const std::string text = "\xEF\xBB\xBF"
                             "A|LFPO|large_airport|Orly|48.72|2.37|291|Paris|LFPO|ORY|fr|France\r\n"
                             "# runways\r\n"
                             "R|LFPO|7874|148|ASP|1|0|06|48.71|2.32|62|24|48.73|2.40|242|\r\n"
                             "A|LFPG|large_airport|Roissy|49.01|2.55|392|Paris|LFPG|CDG|FR|France\r\n"
                             "R|LFPO|3000|45|GRS|0|0|02|48.70|2.35|20|20|48.71|2.35|200|\r\n"
                             "R|LFPG|13829|197|CON|1|0|08L|49.02|2.52|85|26R|49.03|2.57|265|\r\n"
                             "A|EGLL|large_airport|Heathrow|51.47|-0.46|83|London|EGLL|LHR|gb|United Kingdom";
    // The sizes are counted over all pieces first, because the builder is made from those sizes.
    // Then each piece is read and Finish returns the table.
    const auto build = [&](const std::vector<std::string_view>& pieces, TAirportIdentIndex& index) {
        TAirportTextSizes sizes;
        for (std::string_view p : pieces)
            sizes.Count(p);
        TAirportTableBuilder builder(sizes, index);
        for (std::string_view p : pieces)
            builder.Read(p);
        return builder.Finish();
    };
    std::vector<std::string_view> lines; // one piece per line, each with its line end
    // Each piece keeps its own line end. The last line has none, so its piece runs to the end of
    // the text.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string::npos ? text.size() : lf + 1;
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end;
    }
    TAirportIdentIndex wholeIndex, piecesIndex;
    const auto whole = build({text}, wholeIndex);
    const auto pieces = build(lines, piecesIndex);
    // There are three airports, because comment and runway lines add none.
    ASSERT_EQ(whole->Airports.size(), 3u);
    ASSERT_EQ(pieces->Airports.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const TAirportInfo a = whole->Airport(i), b = pieces->Airport(i);
        EXPECT_EQ(a.Ident, b.Ident);
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.CountryCode, b.CountryCode);
        EXPECT_EQ(a.CountryName, b.CountryName);
        ASSERT_EQ(a.Runways.size(), b.Runways.size()) << a.Ident;
        for (std::size_t r = 0; r < a.Runways.size(); ++r) {
            EXPECT_EQ(a.Runways[r].LEIdent, b.Runways[r].LEIdent);
            EXPECT_EQ(a.Runways[r].Surface, b.Runways[r].Surface);
        }
    }
    EXPECT_EQ(pieces->Airport(0).Ident, "LFPO"); // the byte-order mark of the first piece is skipped
    // The lower-case fr and gb in the text come back upper-cased.
    EXPECT_EQ(pieces->Airport(0).CountryCode, "FR");
    EXPECT_EQ(pieces->Airport(2).CountryCode, "GB");
    ASSERT_EQ(pieces->Airport(0).Runways.size(), 2u); // the runway listed after another airport joins its own
    // Runways keep their text order within their airport: the GRS runway, listed after LFPG, is
    // the second runway of LFPO.
    EXPECT_EQ(pieces->Airport(0).Runways[1].Surface, "GRS");
}

} // namespace
} // namespace vantrel
