/*
 * Checks how RecordText reads the fixed-size text fields of the aircraft and traffic records: it
 * stops at the first zero byte or at the array's end, and high bytes come back as multi-byte UTF-8
 * sequences.
 */
#include "sim/SimRecords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vantrel;

TEST(RecordText, StopsAtTheFirstZeroAndConvertsFromWindows1252)
{
    TAircraftData d{};
    std::strcpy(d.Title, "Cessna 172 \x80 \xE9");
    EXPECT_EQ(RecordText(d.Title), "Cessna 172 \xE2\x82\xAC \xC3\xA9");
    EXPECT_EQ(RecordText(d.Airline), "");
}

TEST(RecordText, FullArrayIsReadWithoutTheNextField)
{
    TAircraftData d{};
    // ATCId gets no terminator while FlightNumber holds text, so a result of exactly 32 characters
    // shows the read stops at the array's end.
    std::memset(d.ATCId, 'A', sizeof d.ATCId);
    std::strcpy(d.FlightNumber, "AF12");
    EXPECT_EQ(RecordText(d.ATCId), std::string(32, 'A'));
    TTrafficData t{};
    std::memset(t.FlightNumber, '7', sizeof t.FlightNumber);
    std::strcpy(t.Airline, "Air France");
    EXPECT_EQ(RecordText(t.FlightNumber), "77777777");
}
