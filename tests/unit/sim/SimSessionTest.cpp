// The session against a recording stand-in library: binding, set-up order, failures, pump, the
// quit message, the traffic and flight-plan requests and the simulation-rate lock.

#include "FakeSimConnect.h"
#include "SimEventRecorder.h"
#include "SimMessageBuilder.h"

#include "platform/Clock.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

using namespace vantrel;
using namespace vantrel::test;
using Lines = std::vector<std::string>;

namespace {

constexpr char Fake[] = "SimConnectFake.dll";
// A failing result, negative as a signed HRESULT; the expected messages print it as 0x80004005.
constexpr uint32_t E_FAIL_HR = 0x80004005u;

// Returns the message of an EVantrelError thrown by f, or "<no error>" when f returns; any other
// exception type propagates and fails the test.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EVantrelError& e) {
        return e.what();
    }
    return "<no error>";
}

// The data definitions as the simulator must receive them: "name|units|type".
Lines ExpectedAircraftDefinition()
{
    // Order matters: Definitions keeps the call order and the comparison is element by element, so
    // a reordered definition fails even with the same fields.
    Lines d = {"PLANE LATITUDE|degrees|4",
               "PLANE LONGITUDE|degrees|4",
               "PLANE ALTITUDE|feet|4",
               "PLANE HEADING DEGREES TRUE|degrees|4",
               "GROUND VELOCITY|knots|4",
               "VERTICAL SPEED|feet per minute|4",
               "AIRSPEED INDICATED|knots|4",
               "SIM ON GROUND|Bool|4",
               "PLANE TOUCHDOWN NORMAL VELOCITY|feet per second|4",
               "PLANE PITCH DEGREES|degrees|4",
               "PLANE BANK DEGREES|degrees|4",
               "G FORCE|GForce|4",
               "AMBIENT WIND VELOCITY|knots|4",
               "AMBIENT WIND DIRECTION|degrees|4",
               "PLANE ALT ABOVE GROUND|feet|4",
               "GEAR HANDLE POSITION|Bool|4",
               "FLAPS HANDLE INDEX|Number|4",
               "FUEL TOTAL QUANTITY WEIGHT EX1|pounds|4",
               "LOCAL TIME|seconds|4",
               "ZULU TIME|seconds|4",
               "TITLE|<null>|8",
               "ATC ID|<null>|6",
               "ATC FLIGHT NUMBER|<null>|5",
               "ATC AIRLINE|<null>|7",
               "AI TRAFFIC FROMAIRPORT|<null>|6",
               "AI TRAFFIC TOAIRPORT|<null>|6",
               "PAYLOAD STATION COUNT|Number|4"};
    // Three groups of 15 payload stations, numbered 1 to 15, follow the 27 fixed fields.
    for (int i = 1; i <= 15; ++i)
        d.push_back("PAYLOAD STATION WEIGHT:" + std::to_string(i) + "|pounds|4");
    for (int i = 1; i <= 15; ++i)
        d.push_back("PAYLOAD STATION NUM SIMOBJECTS:" + std::to_string(i) + "|Number|4");
    for (int i = 1; i <= 15; ++i)
        d.push_back("PAYLOAD STATION NAME:" + std::to_string(i) + "|<null>|6");
    // Seven closing fields bring the aircraft definition to 27 + 45 + 7 = 79 entries.
    for (const char* w : {"TOTAL WEIGHT|pounds|4", "EMPTY WEIGHT|pounds|4", "MAX ZERO FUEL WEIGHT|pounds|4",
                          "GENERAL ENG COMBUSTION:1|Bool|4", "GENERAL ENG COMBUSTION:2|Bool|4",
                          "GENERAL ENG COMBUSTION:3|Bool|4", "GENERAL ENG COMBUSTION:4|Bool|4"})
        d.push_back(w);
    return d;
}

Lines ExpectedTrafficDefinition()
{
    // The traffic definition, 18 entries, compared in the same order-sensitive way.
    return {"PLANE LATITUDE|degrees|4",
            "PLANE LONGITUDE|degrees|4",
            "PLANE ALTITUDE|feet|4",
            "PLANE HEADING DEGREES TRUE|degrees|4",
            "GROUND VELOCITY|knots|4",
            "VERTICAL SPEED|feet per minute|4",
            "SIM ON GROUND|Bool|4",
            "ENGINE TYPE|Enum|4",
            "NUMBER OF ENGINES|Number|4",
            "TITLE|<null>|8",
            "AIRCRAFT CATEGORY|<null>|6",
            "AIRCRAFT OBJECT CLASS|<null>|6",
            "ATC ID|<null>|6",
            "ATC FLIGHT NUMBER|<null>|5",
            "ATC AIRLINE|<null>|7",
            "AI TRAFFIC STATE|<null>|6",
            "AI TRAFFIC FROMAIRPORT|<null>|6",
            "AI TRAFFIC TOAIRPORT|<null>|6"};
}

// Keeps the AddToDataDefinition log lines for one define id, checks their common tail and returns
// the "name|units|type" part in call order.
Lines Definitions(const Lines& calls, const std::string& defineId)
{
    Lines out;
    const std::string prefix = "AddToDataDefinition " + defineId + " ";
    for (const auto& c : calls) {
        if (c.rfind(prefix, 0) != 0)
            continue;
        const std::string rest = c.substr(prefix.size());
        // The tail " 0 4294967295" is 13 characters: space, the epsilon 0, space and the ten
        // digits of the largest 32-bit value.
        EXPECT_EQ(rest.substr(rest.size() - 13), " 0 4294967295") << c; // epsilon 0, no datum id
        out.push_back(rest.substr(0, rest.size() - 13));
    }
    return out;
}

// Member order sets lifetimes: the fake and clock are built before the manager and the recorder
// after it, so destruction detaches the recorder first and frees the manager before the fake.
struct SessionTest : ::testing::Test {
    TFakeSimConnect FakeLib;
    TSteppedClock Clock;
    TSimConnectManager Manager{Clock, Fake};
    TEventRecorder Rec{Manager};

    // A failed ASSERT_TRUE ends only this helper; on success the log and lines are cleared so a
    // test sees only what follows the connection.
    void ConnectClean()
    {
        ASSERT_TRUE(Manager.Connect());
        FakeLib.ClearCalls();
        Rec.Lines.clear();
    }
};

TEST(SimBinding, MissingLibraryRaisesTheInstallErrorOnEveryAttempt)
{
    TSteppedClock clock;
    TSimConnectManager manager{clock, "SimConnectAbsent.dll"};
    const std::string expected = "SimConnect.dll introuvable. Installez/activez le SDK SimConnect de MSFS 2024 ou "
                                 "placez la DLL 64 bits accessible par l'application.";
    // The binding is not kept half-built: the second attempt loads again and fails again.
    EXPECT_EQ(ErrorOf([&] { manager.Connect(); }), expected);
    // The second attempt gives the same error, so a failed load leaves no partial binding behind.
    EXPECT_EQ(ErrorOf([&] { manager.Connect(); }), expected);
    EXPECT_FALSE(manager.Connected());
    // Disconnect and Pump on a manager that never connected must return without throwing.
    manager.Disconnect();
    manager.Pump();
}

bool LibraryMapped(const std::string& fileName)
{
    // Reads the process's list of mapped files (a Linux interface) and looks for the file name
    // anywhere in it.
    std::ifstream maps("/proc/self/maps");
    const std::string all((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    return all.find(fileName) != std::string::npos;
}

TEST(SimBinding, MissingExportIsNamedAndTheLibraryUnloaded)
{
    // Constructing the binding throws and names the first export it cannot find.
    EXPECT_EQ(ErrorOf([] { TSimConnectApi api("SimConnectNoCommBus.dll"); }),
              "Fonction SimConnect_SubscribeToCommBusEvent absente de SimConnect.dll.");
    // After the failed constructor the shared object must no longer be mapped.
    EXPECT_FALSE(LibraryMapped("libSimConnectNoCommBus.so"));
    // The complete build loads and exposes the dispatch entry point.
    TSimConnectApi complete(Fake);
    EXPECT_TRUE(complete.Loaded());
    EXPECT_NE(complete.CallDispatch, nullptr);
}

TEST_F(SessionTest, ConnectSetsUpTheSessionInOrder)
{
    ASSERT_TRUE(Manager.Connect());
    EXPECT_TRUE(Manager.Connected());
    const Lines calls = FakeLib.Calls();
    ASSERT_FALSE(calls.empty());
    // Open is the first call: the client name, then zero for the window, the user event, the event
    // handle and the configuration index.
    EXPECT_EQ(calls.front(), "Open MSFS Vantrel Companion 0 0 0 0");
    EXPECT_EQ(Definitions(calls, "1"), ExpectedAircraftDefinition());
    EXPECT_EQ(Definitions(calls, "2"), ExpectedTrafficDefinition());
    // Everything except Open and the definitions, in call order; identifier 215 is subscribed
    // after mapping 214 and 216, so call order is not id order.
    Lines rest;
    for (const auto& c : calls)
        if (c.rfind("AddToDataDefinition", 0) != 0 && c.rfind("Open", 0) != 0)
            rest.push_back(c);
    EXPECT_EQ(rest,
              (Lines{"RequestDataOnSimObject 1 1 0 3 0 0 1 0", "SubscribeToCommBusEvent 200 KORVA.RUZUDEDerure.Route",
                     "SubscribeToCommBusEvent 201 MSFSVantrel.EfbRoute", "SubscribeToSystemEvent 210 Pause_EX1",
                     "SubscribeToSystemEvent 211 Crash", "SubscribeToSystemEvent 212 CrashReset",
                     "SubscribeToSystemEvent 213 Frame", "MapClientEventToSimEvent 214 SIM_RATE_DECR",
                     "MapClientEventToSimEvent 216 SIM_RATE_INCR", "SubscribeToSystemEvent 215 PositionChanged"}));
    // Definitions of the aircraft come before those of the traffic.
    EXPECT_EQ(calls[1], "AddToDataDefinition 1 PLANE LATITUDE|degrees|4 0 4294967295");
    // Index 80 = 1 Open call + 79 aircraft definitions, so the first traffic definition follows
    // the last aircraft one directly.
    EXPECT_EQ(calls[80], "AddToDataDefinition 2 PLANE LATITUDE|degrees|4 0 4294967295");
    // Each subscription and mapping raises one diagnostic carrying its result, and the single
    // Connection event comes last, after all set-up steps.
    EXPECT_EQ(Rec.Lines,
              (Lines{"Debug CommBus subscribe KORVA HR=0x00000000", "Debug Subscribe Pause_EX1 HR=0x00000000",
                     "Debug Subscribe Crash HR=0x00000000", "Debug Subscribe CrashReset HR=0x00000000",
                     "Debug Subscribe Frame (sim-rate lock) HR=0x00000000", "Debug Map SIM_RATE_DECR HR=0x00000000",
                     "Debug Map SIM_RATE_INCR HR=0x00000000", "Debug Subscribe PositionChanged HR=0x00000000",
                     "Connection 1 Connect\xC3\xA9 \xC3\xA0 MSFS 2024"}));

    // Connecting again while connected changes nothing and raises nothing.
    FakeLib.ClearCalls();
    Rec.Lines.clear();
    // A second Connect while connected returns true without calling the library or raising any
    // event.
    EXPECT_TRUE(Manager.Connect());
    EXPECT_TRUE(FakeLib.Calls().empty());
    EXPECT_TRUE(Rec.Lines.empty());
}

TEST_F(SessionTest, RefusedOpenIsReportedNotRaised)
{
    FakeLib.SetOpenResult(E_FAIL_HR);
    EXPECT_FALSE(Manager.Connect());
    EXPECT_FALSE(Manager.Connected());
    // A refused open comes back as false and a Connection event with the hex result, not as an
    // exception.
    EXPECT_EQ(Rec.Lines, Lines{"Connection 0 Echec SimConnect_Open : 0x80004005"});
    Rec.Lines.clear();
    // With no session there is nothing to close or dispatch, and no event is raised.
    Manager.Disconnect();
    Manager.Pump();
    EXPECT_TRUE(Rec.Lines.empty());
    EXPECT_TRUE(FakeLib.Calls("Close").empty());
    EXPECT_TRUE(FakeLib.Calls("CallDispatch").empty());
    // Every failed attempt is reported; a later accepted one connects with the same binding.
    EXPECT_FALSE(Manager.Connect());
    FakeLib.SetOpenResult(0);
    EXPECT_TRUE(Manager.Connect());
}

TEST(SimSession, SetUpFailuresCloseTheSessionAndReachTheCaller)
{
    // One failing set-up step per case: the function, the argument it fails for and the error
    // Connect must throw.
    struct Case {
        const char* function;
        const char* argument;
        std::string error;
    };
    // The cases cover the first, middle and last aircraft definitions, a traffic definition, the
    // data request, two subscriptions and both mappings.
    const Case cases[] = {
        {"AddToDataDefinition", "G FORCE", "Erreur AddToDataDefinition pour G FORCE : 0x80070057"},
        {"AddToDataDefinition", "PAYLOAD STATION NAME:15",
         "Erreur AddToDataDefinition pour PAYLOAD STATION NAME:15 : 0x80070057"},
        {"AddToDataDefinition", "AI TRAFFIC STATE",
         "Erreur d\xC3\xA9"
         "finition trafic AI TRAFFIC STATE : 0x80070057"},
        {"RequestDataOnSimObject", "", "Erreur RequestDataOnSimObject : 0x80070057"},
        {"SubscribeToSystemEvent", "Pause_EX1", "Erreur abonnement Pause_EX1 : 0x80070057"},
        {"SubscribeToSystemEvent", "Frame", "Erreur abonnement Frame : 0x80070057"},
        {"MapClientEventToSimEvent", "SIM_RATE_DECR", "Erreur mapping SIM_RATE_DECR : 0x80070057"},
        {"MapClientEventToSimEvent", "SIM_RATE_INCR", "Erreur mapping SIM_RATE_INCR : 0x80070057"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        TFakeSimConnect fake;
        TSteppedClock clock;
        TSimConnectManager manager{clock, Fake};
        // Diagnostics are not recorded, so an empty Lines proves that no Connection event was
        // raised.
        TEventRecorder rec{manager, false};
        fake.SetResult(c.function, c.argument, 0x80070057u);
        EXPECT_EQ(ErrorOf([&] { manager.Connect(); }), c.error);
        EXPECT_FALSE(manager.Connected());
        // Every failure closes the session, and Close is the last call made.
        EXPECT_EQ(fake.Calls().back(), "Close");
        EXPECT_TRUE(rec.Lines.empty()); // never connected, so no connection event
        // No call used a handle other than the open one.
        EXPECT_TRUE(fake.Calls("BADHANDLE").empty());
    }
}

TEST_F(SessionTest, FrameSubscriptionChecksComeAfterAllThreeCalls)
{
    // Frame fails with one code and the INCR mapping with another.
    FakeLib.SetResult("SubscribeToSystemEvent", "Frame", E_FAIL_HR);
    FakeLib.SetResult("MapClientEventToSimEvent", "SIM_RATE_INCR", 0x80070057u);
    // The Frame error is the one thrown, yet both mappings were still called and the INCR failure
    // appears in its diagnostic, so the three results are checked only after all three calls.
    EXPECT_EQ(ErrorOf([&] { Manager.Connect(); }), "Erreur abonnement Frame : 0x80004005");
    EXPECT_EQ(FakeLib.Calls("MapClientEventToSimEvent").size(), 2u);
    EXPECT_EQ(Rec.With("Debug Map SIM_RATE_INCR"), Lines{"Debug Map SIM_RATE_INCR HR=0x80070057"});
}

TEST_F(SessionTest, MinorSubscriptionFailuresOnlyShowInDiagnostics)
{
    // These four failures do not stop the connection; each leaves one diagnostic line.
    FakeLib.SetResult("SubscribeToCommBusEvent", "KORVA.RUZUDEDerure.Route", E_FAIL_HR);
    FakeLib.SetResult("SubscribeToSystemEvent", "Crash", E_FAIL_HR);
    FakeLib.SetResult("SubscribeToSystemEvent", "CrashReset", E_FAIL_HR);
    FakeLib.SetResult("SubscribeToSystemEvent", "PositionChanged", E_FAIL_HR);
    EXPECT_TRUE(Manager.Connect());
    for (const char* line :
         {"Debug CommBus subscribe KORVA HR=0x80004005", "Debug Subscribe Crash HR=0x80004005",
          "Debug Subscribe CrashReset HR=0x80004005", "Debug Subscribe PositionChanged HR=0x80004005"})
        EXPECT_EQ(Rec.With(line).size(), 1u) << line;
}

TEST_F(SessionTest, DisconnectClosesAndResetsThePauseFlags)
{
    ConnectClean();
    // Pause event (id 210) with flags 4.
    FakeLib.Queue(Event(210, 4).Bytes());
    Manager.Pump();
    EXPECT_EQ(Manager.PauseFlags(), 4u);
    Manager.Disconnect();
    EXPECT_EQ(Manager.PauseFlags(), 0u);
    // Disconnect closes once and raises one disconnected event.
    EXPECT_EQ(FakeLib.Calls("Close"), Lines{"Close"});
    EXPECT_EQ(Rec.With("Connection"), Lines{"Connection 0 D\xC3\xA9"
                                            "connect\xC3\xA9 de MSFS 2024"});
    Rec.Lines.clear();
    // A second Disconnect raises nothing.
    Manager.Disconnect();
    EXPECT_TRUE(Rec.Lines.empty());
}

TEST_F(SessionTest, RequestsCarryTheirIdentifiersAndTheRadiusCap)
{
    // While not connected neither request reaches the library.
    Manager.RequestNearbyTraffic(185200); // not connected: nothing asked
    Manager.RequestFlightPlan();
    EXPECT_TRUE(FakeLib.Calls().empty());
    ConnectClean();
    // 500000 m is capped to 200000 in the logged call; 185200 passes unchanged.
    Manager.RequestNearbyTraffic(500000);
    Manager.RequestNearbyTraffic(185200);
    Manager.RequestFlightPlan();
    EXPECT_EQ(FakeLib.Calls(),
              (Lines{"RequestDataOnSimObjectType 300 2 200000 2", "RequestDataOnSimObjectType 300 2 185200 2",
                     "RequestSystemState 100 FlightPlan"}));
}

TEST_F(SessionTest, PumpDeliversEveryQueuedMessageInOrder)
{
    Manager.Pump(); // not connected: the library is not asked
    ConnectClean();
    // Three kinds queued for one pump: an aircraft sample with altitude 35000, a crash event and a
    // kind 15 reply for request 100 carrying the plan file name at offset 24.
    TMsg sample = ObjectData(1, 0, sizeof(TAircraftData));
    sample.F64(40 + 16, 35000.0);
    FakeLib.Queue(sample.Bytes());
    FakeLib.Queue(Event(211, 1).Bytes());
    FakeLib.Queue(TMsg(15, 40).U32(12, 100).Text(24, "a.pln").Bytes());
    Manager.Pump();
    // The crash gives both a diagnostic and the "Crash 1 0" event line.
    EXPECT_EQ(Rec.With("Debug CRASH").size(), 1u);
    EXPECT_EQ(Rec.With("Aircraft"), Lines{"Aircraft"});
    EXPECT_EQ(Rec.LastAircraft.Altitude, 35000.0);
    EXPECT_EQ(Rec.With("Crash"), Lines{"Crash 1 0"});
    EXPECT_EQ(Rec.With("Plan"), Lines{"Plan a.pln"});
    // All three messages arrive through a single CallDispatch.
    EXPECT_EQ(FakeLib.Calls("CallDispatch").size(), 1u);
    EXPECT_TRUE(FakeLib.Calls("BADHANDLE").empty());
}

TEST_F(SessionTest, QuitDropsTheHandleWithoutClosingAndTheNextConnectOpensAgain)
{
    ConnectClean();
    // A kind 3 message with only the 12-byte header ends the session.
    FakeLib.Queue(TMsg(3, 12).Bytes());
    Manager.Pump();
    EXPECT_FALSE(Manager.Connected());
    EXPECT_EQ(Rec.Lines, Lines{"Connection 0 MSFS 2024 a \xC3\xA9t\xC3\xA9 ferm\xC3\xA9"});
    Rec.Lines.clear();
    FakeLib.ClearCalls();
    Manager.Pump();
    Manager.Disconnect();
    Manager.RequestFlightPlan();
    // After the quit the manager makes no library call at all, Close included.
    EXPECT_TRUE(FakeLib.Calls().empty()); // no Close, no dispatch, no request on the dead handle
    EXPECT_TRUE(Rec.Lines.empty());
    // The next Connect opens a new session instead of reusing the dropped handle.
    EXPECT_TRUE(Manager.Connect());
    EXPECT_EQ(FakeLib.Calls("Open").size(), 1u);
    EXPECT_TRUE(FakeLib.Calls("BADHANDLE").empty());
}

TEST_F(SessionTest, HandlerErrorReachesThePumpCallerAndLaterMessagesWait)
{
    ConnectClean();
    int crashes = 0;
    // Throws only for the first crash event (flags 1), replacing the recorder's crash handler.
    Manager.OnCrashState = [&](uint32_t flags, bool) {
        ++crashes;
        if (flags == 1)
            throw EVantrelError("handler failed");
    };
    FakeLib.Queue(Event(211, 1).Bytes());
    FakeLib.Queue(Event(211, 2).Bytes());
    FakeLib.Queue(Event(210, 4).Bytes());
    // The first pump stops at the throwing handler and passes its error to the caller; the pause
    // after it is not delivered yet.
    EXPECT_EQ(ErrorOf([&] { Manager.Pump(); }), "handler failed");
    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(Rec.With("Pause").empty());
    Manager.Pump(); // the two messages handed out after the failure come first
    EXPECT_EQ(crashes, 2);
    EXPECT_EQ(Rec.With("Pause"), Lines{"Pause 4 1"});
    // Nothing remains: the count stays at 2.
    Manager.Pump();
    EXPECT_EQ(crashes, 2);
}

TEST_F(SessionTest, RateLockSendsOneStepEvery30Ms)
{
    ConnectClean();
    // Same call except for the event id: 214 is the DECR mapping, 216 the INCR one.
    const std::string decr = "TransmitClientEvent 0 214 0 1 16";
    const std::string incr = "TransmitClientEvent 0 216 0 1 16";
    struct Step {
        float rate;
        uint64_t advanceMs;
        Lines transmits;
        Lines integrity;
    };
    // Trace: 4.0 at 0 ms sends DECR and reports integrity; +16 ms sends nothing; +16 (32 ms since
    // the last step) sends again; 1.0005 ends the excursion; 0.5 starts a new one with INCR and a
    // new integrity line; +29 ms sends nothing, +1 (30 ms) sends.
    const Step steps[] = {
        {4.0f, 0, {decr}, {"Integrity SIM_RATE 4"}},
        {4.0f, 16, {}, {}},     // 16 ms after the last correction
        {4.0f, 16, {decr}, {}}, // 32 ms
        {1.0005f, 100, {}, {}}, // within the tolerance: the excursion ends
        {0.5f, 100, {incr}, {"Integrity SIM_RATE 0.5"}},
        {0.5f, 29, {}, {}},
        {0.5f, 1, {incr}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rate);
        // The clock advances before the frame, so each advance counts from the previous frame.
        Clock.Advance(s.advanceMs);
        FakeLib.ClearCalls();
        Rec.Lines.clear();
        FakeLib.Queue(Frame(s.rate).Bytes());
        Manager.Pump();
        EXPECT_EQ(FakeLib.Calls("TransmitClientEvent"), s.transmits);
        EXPECT_EQ(Rec.With("Integrity"), s.integrity);
    }
}

TEST_F(SessionTest, RateCorrectionDiagnosticCarriesTheResult)
{
    ConnectClean();
    // Every TransmitClientEvent now fails.
    FakeLib.SetResult("TransmitClientEvent", "", E_FAIL_HR);
    FakeLib.Queue(Frame(4.0f).Bytes());
    Manager.Pump();
    // The diagnostic gives the rate to three decimals, the direction, the target 1.000x and the
    // call's result.
    EXPECT_EQ(Rec.With("Debug SIM RATE"), Lines{"Debug SIM RATE 4.000x interdit -> DECR vers 1.000x (HR=0x80004005)"});
    // A failed correction is tried again on the next frame once 30 ms have passed.
    Clock.Advance(30);
    FakeLib.Queue(Frame(0.25f).Bytes());
    Manager.Pump();
    EXPECT_EQ(Rec.With("Debug SIM RATE").back(), "Debug SIM RATE 0.250x interdit -> INCR vers 1.000x (HR=0x80004005)");
}

} // namespace
