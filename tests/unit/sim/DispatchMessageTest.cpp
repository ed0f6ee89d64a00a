// Raw messages fed straight to the dispatcher: offsets, bounds, kinds and the CommBus route texts.

#include "SimEventRecorder.h"
#include "SimMessageBuilder.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstddef>

using namespace vantrel;
using namespace vantrel::test;
using Lines = std::vector<std::string>;

namespace {

struct DispatchTest : ::testing::Test {
    TSteppedClock Clock;
    TSimConnectManager Manager{Clock};
    TEventRecorder Rec{Manager};

    void Feed(const TMsg& m) { Manager.DispatchMessage(m.Ptr(), m.BufferSize()); }
    void Feed(const TMsg& m, uint32_t cbData) { Manager.DispatchMessage(m.Ptr(), cbData); }
};

TEST_F(DispatchTest, AircraftSampleLandsAtTheRecordOffsets)
{
    TMsg m = ObjectData(1, 0, sizeof(TAircraftData));
    m.F64(40 + 0, 48.5)
        .F64(40 + 112, 1234.5)
        .Text(40 + 160, "Airbus A320neo \xC9")
        .Text(40 + 320, "AFR1234")
        .Text(40 + 704 + 14 * 32, "Soute arri\xE8re")
        .F64(40 + 1232, 1.0);
    Feed(m);
    ASSERT_EQ(Rec.Lines, Lines{"Aircraft"});
    const TAircraftSample& d = Rec.LastAircraft;
    EXPECT_EQ(d.Latitude, 48.5);
    EXPECT_EQ(d.AltitudeAGL, 1234.5);
    EXPECT_EQ(d.Title(), "Airbus A320neo \xC3\x89");
    EXPECT_EQ(d.FlightNumber(), "AFR1234");
    EXPECT_EQ(d.PayloadStationName(14), "Soute arri\xC3\xA8re");
    EXPECT_TRUE(d.EngineCombustion[3]);
    EXPECT_FALSE(d.EngineCombustion[2]);
}

// The record is filled with only the bytes the message really holds: min(cbData, dwSize) (dwSize when
// the library gives no count), minus the 40 bytes before the record. The buffer always carries a
// full record of 0xAB bytes, so any byte read past the limit shows up in the record.
TEST_F(DispatchTest, SampleCopyIsBoundedByBothSizes)
{
    struct Case {
        uint32_t dwSize, cbData;
        bool raised;
        std::size_t filled;
    };
    const Case cases[] = {
        {1280, 1280, true, 1240}, {1400, 1400, true, 1240}, // longer than the record: the record only
        {1280, 100, true, 60},    {100, 1280, true, 60},    // the smaller size wins
        {1280, 0, true, 1240},    {41, 0, true, 1},         // no count from the library: dwSize
        {40, 40, true, 0},        {39, 1280, false, 0},     // header fields only / shorter than them
        {1280, 39, false, 0},     {1280, 11, false, 0},     {11, 1280, false, 0}, {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dwSize=" << c.dwSize << " cbData=" << c.cbData);
        TMsg m(8, c.dwSize, 1400);
        m.U32(12, 1).Fill(40, 1400 - 40, 0xAB);
        Rec.Lines.clear();
        Rec.LastAircraftRecord = {};
        Feed(m, c.cbData);
        EXPECT_EQ(Rec.Lines, c.raised ? Lines{"Aircraft"} : Lines{});
        const auto* bytes = reinterpret_cast<const unsigned char*>(&Rec.LastAircraftRecord);
        std::size_t filled = 0;
        while (filled < sizeof(TAircraftData) && bytes[filled] == 0xAB)
            ++filled;
        EXPECT_EQ(filled, c.filled);
        for (std::size_t i = filled; i < sizeof(TAircraftData); ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST_F(DispatchTest, TrafficEntriesCarryTheirNumbersAndObjectZeroIsDropped)
{
    TMsg m = ObjectData(300, 77, sizeof(TTrafficData), 2, 3);
    m.Text(40 + 72, "Boeing 737").Text(40 + 264, "F-GKXA");
    m.U32(8, 9); // by-type answer
    Feed(m);
    Feed(ObjectData(300, 0, sizeof(TTrafficData), 3, 3));
    Feed(ObjectData(42, 5, sizeof(TTrafficData))); // unknown request
    ASSERT_EQ(Rec.Lines, Lines{"Traffic 77 2 3"});
    EXPECT_EQ(Rec.LastTraffic.Title(), "Boeing 737");
    EXPECT_EQ(Rec.LastTraffic.ATCId(), "F-GKXA");
}

TEST_F(DispatchTest, UnknownKindsAboveThirtyNineOnlyRaiseTheReceptionLine)
{
    Feed(TMsg(40, 16));
    Feed(TMsg(99, 64), 60);
    Feed(TMsg(39, 16)); // not above 39: nothing at all
    Feed(TMsg(2, 16));
    EXPECT_EQ(Rec.Lines, (Lines{"Debug RX SimConnect ID=40 dwSize=16 cbData=16",
                                "Debug RX SimConnect ID=99 dwSize=64 cbData=60"}));
}

TEST_F(DispatchTest, SystemEvents)
{
    struct Case {
        TMsg msg;
        Lines expected;
    };
    const Case cases[] = {
        {Event(210, 0), {"Debug Pause_EX1 flags=0", "Pause 0 0"}},
        {Event(210, 4), {"Debug Pause_EX1 flags=4", "Pause 4 1"}},
        {Event(211, 3), {"Debug CRASH SimConnect flags=3", "Crash 3 0"}},
        {Event(212, 7), {"Debug CRASH RESET SimConnect", "Crash 7 1"}},
        {Event(215, 0),
         {"Debug INT\xC3\x89GRIT\xC3\x89 : repositionnement MSFS d\xC3\xA9tect\xC3\xA9",
          "Integrity POSITION_CHANGED 0"}},
        {Event(213, 1), {}},            // frame identifier under the plain event kind
        {TMsg(4, 20).U32(16, 210), {}}, // too short for its data field
        {Frame(1.0f), {}},              // real time: nothing to say
        {Frame(4.0f, 999), {}},         // other frame identifier
    };
    for (const Case& c : cases) {
        Rec.Lines.clear();
        Feed(c.msg);
        EXPECT_EQ(Rec.Lines, c.expected);
    }
}

TEST_F(DispatchTest, PauseFlagsFollowTheLastEvent)
{
    Feed(Event(210, 4));
    EXPECT_EQ(Manager.PauseFlags(), 4u);
    Feed(Event(210, 0));
    EXPECT_EQ(Manager.PauseFlags(), 0u);
}

TEST_F(DispatchTest, RateExcursionIsReportedOncePerExcursion)
{
    // No session here, so no correction is sent: only the integrity reports.
    for (float rate : {4.0f, 4.0f, 1.0005f, 0.5f, 0.5f, 1.0f})
        Feed(Frame(rate));
    EXPECT_EQ(Rec.Lines, (Lines{"Integrity SIM_RATE 4", "Integrity SIM_RATE 0.5"}));
}

TEST_F(DispatchTest, FlightPlanAnswerTextIsBoundedByTheMessage)
{
    Feed(TMsg(15, 64).U32(12, 100).Text(24, "C:\\Plans\\LFPG-EGLL \xE9t\xE9.pln"));
    Feed(TMsg(15, 24).U32(12, 100));                                // empty text is raised too
    Feed(TMsg(15, 30, 40).U32(12, 100).Text(24, "ABCDEFGHIJ"), 28); // no zero inside the message
    Feed(TMsg(15, 64).U32(12, 5).Text(24, "other"));                // other request
    Feed(TMsg(15, 20).U32(12, 100));                                // shorter than its fields
    EXPECT_EQ(Rec.Lines, (Lines{"Plan C:\\Plans\\LFPG-EGLL \xC3\xA9t\xC3\xA9.pln", "Plan ", "Plan ABCD"}));
}

TEST_F(DispatchTest, QuitMessageReportsTheSimulatorClosed)
{
    Feed(TMsg(3, 12));
    EXPECT_EQ(Rec.Lines, Lines{"Connection 0 MSFS 2024 a \xC3\xA9t\xC3\xA9 ferm\xC3\xA9"});
    EXPECT_FALSE(Manager.Connected());
}

TEST_F(DispatchTest, RouteInThreeFragmentsIsDeliveredOnceConcatenated)
{
    Feed(CommBus(200, 0, 3, "{\"route\":"));
    Feed(CommBus(200, 1, 3, "\"LFPG DCT"));
    EXPECT_TRUE(Rec.With("Route").empty());
    Feed(CommBus(200, 2, 3, " EGLL\"}"));
    EXPECT_EQ(Rec.With("Route"), Lines{"Route {\"route\":\"LFPG DCT EGLL\"}"});
    EXPECT_EQ(Rec.With("Debug COMM BUS AUTO texte"),
              (Lines{"Debug COMM BUS AUTO texte=[{\"route\":]", "Debug COMM BUS AUTO texte=[\"LFPG DCT]",
                     "Debug COMM BUS AUTO texte=[ EGLL\"}]"}));
    EXPECT_EQ(Rec.With("Debug COMM BUS AUTO-DETECT").front(),
              "Debug COMM BUS AUTO-DETECT ID=45 event=200 req=7 array=9 entry=0/3 size=41 cb=41");
    EXPECT_EQ(Rec.With("Debug RX").size(), 3u); // kind 45 is above 39
}

TEST_F(DispatchTest, RouteFragments)
{
    struct Case {
        std::vector<TMsg> msgs;
        Lines routes;
    };
    const Case cases[] = {
        // a single fragment is delivered at once, 8-bit text converted
        {{CommBus(201, 0, 1, "caf\xE9")}, {"Route caf\xC3\xA9"}},
        // entry 0 starts the text over
        {{CommBus(200, 0, 2, "abc"), CommBus(201, 0, 2, "xyz"), CommBus(200, 1, 2, "!")}, {"Route xyz!"}},
        // text cut before its first zero byte
        {{CommBus(201, 0, 1, std::string("ab\0cd", 5))}, {"Route ab"}},
        // a completed but empty text raises nothing
        {{CommBus(200, 0, 1, "")}, {}},
        // path B: kind 45 with out-of 0 (fails the fragment test) is delivered at once
        {{CommBus(201, 0, 0, "{\"b\":1}\0\0\0")}, {"Route {\"b\":1}"}},
        // path B appends to what an unfinished fragment left, and an entry past out-of completes the text
        {{CommBus(200, 0, 2, "A"), CommBus(201, 5, 3, "B")}, {"Route AB"}},
        // path B ignores other CommBus events
        {{CommBus(999, 0, 1, "zzz")}, {}},
        // any kind whose fragment fields line up is a route fragment, not dispatched by its kind
        {{CommBus(200, 0, 1, "{}", 4).U32(16, 211)}, {"Route {}"}},
        {{CommBus(200, 0, 1, "{}", 8).U32(12, 1)}, {"Route {}"}},
    };
    for (const Case& c : cases) {
        TSteppedClock clock;
        TSimConnectManager manager{clock};
        TEventRecorder rec{manager};
        for (const TMsg& m : c.msgs)
            manager.DispatchMessage(m.Ptr(), m.BufferSize());
        EXPECT_EQ(rec.With("Route"), c.routes);
        EXPECT_TRUE(rec.With("Crash").empty());
        EXPECT_TRUE(rec.With("Aircraft").empty());
    }
}

TEST_F(DispatchTest, PathBDiagnostics)
{
    Feed(CommBus(201, 0, 0, "xy"));
    EXPECT_EQ(Rec.Lines, (Lines{"Debug RX SimConnect ID=45 dwSize=34 cbData=34",
                                "Debug COMM BUS RX event=201 req=7 array=9 entry=0/0 size=34 cb=34",
                                "Debug COMM BUS payload=2 octets", "Debug COMM BUS texte=[xy]", "Route xy"}));
}

TEST_F(DispatchTest, FragmentLengthFollowsTheSmallerSize)
{
    // The library's count is smaller than the message's own size: only its bytes are text.
    TMsg m = CommBus(201, 0, 1, "0123456789");
    Feed(m, 36);
    EXPECT_EQ(Rec.With("Route"), Lines{"Route 0123"});
    // A message that claims more than its buffer holds: the library's count bounds the text.
    Rec.Lines.clear();
    TMsg lying = CommBus(201, 0, 0, "abcdef");
    lying.U32(0, 5000);
    Feed(lying);
    EXPECT_EQ(Rec.With("Route"), Lines{"Route abcdef"});
    EXPECT_EQ(Rec.With("Debug COMM BUS payload"), Lines{"Debug COMM BUS payload=6 octets"});
}

TEST_F(DispatchTest, NothingIsRaisedWithoutHandlers)
{
    TSteppedClock clock;
    TSimConnectManager bare{clock};
    // No handler attached: every kind is consumed silently.
    for (const TMsg& m : {ObjectData(1, 0, 1240), ObjectData(300, 3, 464), Event(210, 4), Frame(2.0f),
                          CommBus(200, 0, 1, "x"), TMsg(15, 40).U32(12, 100), TMsg(3, 12), TMsg(50, 12)})
        bare.DispatchMessage(m.Ptr(), m.BufferSize());
    EXPECT_EQ(bare.PauseFlags(), 4u);
}

} // namespace
