/*
 * Checks that DecodeAircraftSample turns the raw simulator record into a sample: flags become true
 * only above one half, numbers are copied as they are, and each fixed-size text field is read up
 * to its first zero or its end and converted from Windows-1252 to UTF-8. The cases cover
 * full-length fields with no terminator and decoding twice into the same sample, which must not
 * keep the earlier texts.
 */
#include "support/SampleBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vantrel;
using test::SetRecordText;

TEST(DecodeAircraftSample, BooleansFromTheSimulatorsZeroAndOne)
{
    struct TCase {
        double OnGround, Gear, Engine1, Engine2, Engine3, Engine4;
        bool Ground, GearDown, Any;
        bool Engines[4];
    };
    // The last case shows the threshold: 0.5 reads as false and 0.51 as true, and one engine above
    // it is enough for AnyEngineCombustion.
    const TCase cases[] = {
        {0, 0, 0, 0, 0, 0, false, false, false, {false, false, false, false}},
        {1, 1, 1, 1, 1, 1, true, true, true, {true, true, true, true}},
        {1, 0, 0, 0, 0, 1, true, false, true, {false, false, false, true}},
        {0, 1, 0, 1, 0, 0, false, true, true, {false, true, false, false}},
        {0.5, 0.5, 0.5, 0.51, 0, 0, false, false, true, {false, true, false, false}}, // above one half only
    };
    for (const TCase& c : cases) {
        TAircraftData raw{};
        raw.OnGround = c.OnGround;
        raw.GearHandle = c.Gear;
        raw.EngineCombustion1 = c.Engine1;
        raw.EngineCombustion2 = c.Engine2;
        raw.EngineCombustion3 = c.Engine3;
        raw.EngineCombustion4 = c.Engine4;
        const TAircraftSample s = test::Decoded(raw);
        SCOPED_TRACE(testing::Message() << c.OnGround << " " << c.Gear << " " << c.Engine1 << c.Engine2 << c.Engine3
                                        << c.Engine4);
        EXPECT_EQ(s.OnGround, c.Ground);
        EXPECT_EQ(s.GearHandleDown, c.GearDown);
        EXPECT_EQ(s.AnyEngineCombustion(), c.Any);
        // Each engine flag is decoded on its own; AnyEngineCombustion is true when at least one is
        // set.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(s.EngineCombustion[i], c.Engines[i]) << "engine " << i + 1;
    }
}

TEST(DecodeAircraftSample, NumbersPassThroughUnchanged)
{
    TAircraftData raw{};
    raw.Latitude = 43.6293;
    raw.Altitude = 35000.25;
    raw.VerticalSpeed = -712.5;
    raw.FlapsHandleIndex = 3;
    raw.PayloadStationCount = 15;
    // Index 14 is the last of the 15 stations, so the arrays are copied to their ends.
    raw.PayloadStationWeights[14] = 1234.5;
    raw.PayloadStationObjects[0] = 180;
    raw.MaxZeroFuelWeightLbs = 138892;
    raw.ZuluTimeSeconds = 45296.75;
    const TAircraftSample s = test::Decoded(raw);
    EXPECT_EQ(s.Latitude, 43.6293);
    EXPECT_EQ(s.Altitude, 35000.25);
    EXPECT_EQ(s.VerticalSpeed, -712.5);
    EXPECT_EQ(s.FlapsHandleIndex, 3);
    EXPECT_EQ(s.PayloadStationCount, 15);
    EXPECT_EQ(s.PayloadStationWeights[14], 1234.5);
    EXPECT_EQ(s.PayloadStationObjects[0], 180);
    EXPECT_EQ(s.MaxZeroFuelWeightLbs, 138892);
    EXPECT_EQ(s.ZuluTimeSeconds, 45296.75);
}

// Each text reads as the record's own bytes up to the first zero or the end of the array, converted
// from Windows-1252: what RecordText gives, whatever the bytes.
TEST(DecodeAircraftSample, TextsDecodedFromWindows1252)
{
    struct TCase {
        std::string Bytes; // what the simulator wrote, cut at the field's size
        std::string Title; // the title in UTF-8 (the title field is the longest: nothing is cut there)
    };
    // 32 é signs in UTF-8, two bytes each, 64 bytes, as the decoded 32-byte case must read.
    std::string accents;
    for (int i = 0; i < 32; ++i)
        accents += "\xC3\xA9";
    const TCase cases[] = {
        {"", ""},
        {"Airbus A320neo", "Airbus A320neo"},
        {"A\xE9roport \xC0 \xD6", "A\xC3\xA9roport \xC3\x80 \xC3\x96"},
        {"\x80\x8A\x9C\x9F\x81",
         "\xE2\x82\xAC\xC5\xA0\xC5\x93\xC5\xB8\xC2\x81"}, // euro, S caron, oe, Y diaeresis, unassigned
        {std::string("AF\0hidden", 9), "AF"},             // stops at the first zero
        {std::string(32, '\xE9'), accents}, // fills the 32-byte fields without a terminator, cut in the flight number
    };
    for (const TCase& c : cases) {
        TAircraftData raw{};
        SetRecordText(raw.Title, c.Bytes);
        SetRecordText(raw.ATCId, c.Bytes);
        SetRecordText(raw.FlightNumber, c.Bytes);
        SetRecordText(raw.Airline, c.Bytes);
        SetRecordText(raw.DepartureAirport, c.Bytes);
        SetRecordText(raw.DestinationAirport, c.Bytes);
        for (auto& name : raw.PayloadStationNames)
            SetRecordText(name, c.Bytes);
        const TAircraftSample s = test::Decoded(raw);
        SCOPED_TRACE(c.Bytes);
        // Every field decodes exactly as RecordText reads the same raw array, whatever its length
        // or bytes.
        EXPECT_EQ(s.Title(), RecordText(raw.Title));
        EXPECT_EQ(s.ATCId(), RecordText(raw.ATCId));
        EXPECT_EQ(s.FlightNumber(), RecordText(raw.FlightNumber));
        EXPECT_EQ(s.Airline(), RecordText(raw.Airline));
        EXPECT_EQ(s.DepartureAirport(), RecordText(raw.DepartureAirport));
        EXPECT_EQ(s.DestinationAirport(), RecordText(raw.DestinationAirport));
        for (int i = 0; i < TAircraftSample::kPayloadStations; ++i)
            EXPECT_EQ(s.PayloadStationName(i), RecordText(raw.PayloadStationNames[i])) << "station " << i;
        // Only the title is compared with a fixed UTF-8 text, because its field is long enough to
        // hold every case uncut.
        EXPECT_EQ(s.Title(), c.Title);
    }
}

TEST(DecodeAircraftSample, FullLengthFieldsKeepEveryByteAndNothingOfTheNextField)
{
    TAircraftData raw{};
    // 128 bytes of 0xE9 each become the two-byte é in UTF-8, giving 256 bytes.
    std::memset(raw.Title, '\xE9', sizeof raw.Title);               // 128 accented letters: 256 bytes of UTF-8
    // The flight number is filled with no terminator; each 0x80 becomes the three-byte euro sign,
    // 8 × 3 = 24 bytes.
    std::memset(raw.FlightNumber, '\x80', sizeof raw.FlightNumber); // 8 euro signs: 24 bytes
    // If decoding ran past the unterminated flight number, "Air France" would appear at the end of
    // it.
    std::strcpy(raw.Airline, "Air France");                         // the field right after the flight number
    // 32 'Z' with no terminator in the record's last text, so a read past its end would show up
    // here.
    std::memset(raw.PayloadStationNames[14], 'Z', 32);              // the last text of the record
    const TAircraftSample s = test::Decoded(raw);
    std::string accents, euros;
    for (int i = 0; i < 128; ++i)
        accents += "\xC3\xA9";
    for (int i = 0; i < 8; ++i)
        euros += "\xE2\x82\xAC";
    EXPECT_EQ(s.Title(), accents);
    EXPECT_EQ(s.FlightNumber(), euros);
    EXPECT_EQ(s.Airline(), "Air France");
    EXPECT_EQ(s.PayloadStationName(14), std::string(32, 'Z'));
}

TEST(DecodeAircraftSample, ADecodedSampleReplacesTheTextsOfThePreviousOne)
{
    TAircraftData raw{};
    std::strcpy(raw.Title, "Cessna 172 Skyhawk");
    std::strcpy(raw.FlightNumber, "AF1234");
    TAircraftSample s;
    DecodeAircraftSample(raw, s);
    // The second record has no flight number, so FlightNumber must come back empty rather than
    // keep "AF1234".
    std::memset(&raw, 0, sizeof raw);
    std::strcpy(raw.Title, "A320");
    DecodeAircraftSample(raw, s);
    EXPECT_EQ(s.Title(), "A320");
    EXPECT_EQ(s.FlightNumber(), "");
}
