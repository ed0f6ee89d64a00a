/*
 * Owns the simulator session and turns its state into the shell view's status line, connect hint
 * and bridge status. Start creates the session and routes its nine callbacks to the events object;
 * after that the ticks Pump, RequestTraffic and AutoConnectTick drive it, and each of them, like
 * the button, does nothing before Start. FAutoConnectEnabled is shared state: the manual button
 * clears or sets it, and the auto-connect tick and the closing status read it.
 */
#include "companion/SimulatorLink.h"

#include "util/Elapsed.h"
#include "util/Strings.h"

#include <exception>
#include <utility>

namespace vantrel {

namespace {

constexpr const char* kStatusSearching = "Recherche de MSFS 2024...";
constexpr const char* kStatusWaiting = "En attente de MSFS 2024...";
constexpr const char* kStatusConnected = "Connecté à MSFS 2024";
constexpr const char* kStatusConnecting = "Connexion à MSFS 2024...";
constexpr const char* kStatusManualDisconnect = "Déconnecté manuellement";
constexpr const char* kHintConnect = "Connecter à MSFS 2024";
constexpr const char* kHintDisconnect = "Déconnecter de MSFS 2024";
constexpr const char* kWasmSubscribed = "WASM : ABONNÉ";
constexpr const char* kWasmOffline = "WASM : HORS LIGNE";
constexpr const char* kWasmCommBus = "WASM : RX COMM BUS";

// These are the minimum gaps between two flight-plan requests and between two traffic requests,
// measured on the clock's millisecond tick.
constexpr uint64_t kFlightPlanIntervalMs = 5000;
constexpr uint64_t kTrafficIntervalMs = 2000;
// 185200 m is 100 × 1852 m.
constexpr uint32_t kTrafficRadiusMeters = 185200; // 100 NM

} // namespace

TSimulatorLink::TSimulatorLink(IShellView& view, IClock& clock, std::string libraryName)
    : FView(view), FClock(clock), FLibraryName(std::move(libraryName))
{}

TSimulatorLink::~TSimulatorLink()
{
    Close();
}

void TSimulatorLink::Start(ISimulatorEvents& events)
{
    // A second Start keeps the first session and its first events object; only the status text is
    // set again.
    if (!FSim) {
        FSim = std::make_unique<TSimConnectManager>(FClock, FLibraryName);
        TSimConnectManager& sim = *FSim;
        // The events object is captured by pointer, so it must stay alive for as long as the
        // session can raise events.
        ISimulatorEvents* e = &events;
        sim.OnConnection = [e](bool connected, const std::string& msg) { e->HandleSimConnection(connected, msg); };
        sim.OnAircraftData = [e](const TAircraftSample& data) { e->HandleAircraftData(data); };
        sim.OnDebugMessage = [e](const std::string& msg) { e->HandleSimDebugMessage(msg); };
        sim.OnTrafficData = [e](uint32_t id, uint32_t entry, uint32_t outOf, const TTrafficSample& data) {
            e->HandleTrafficData(id, entry, outOf, data);
        };
        sim.OnPauseState = [e](uint32_t flags, bool paused) { e->HandlePauseState(flags, paused); };
        sim.OnCrashState = [e](uint32_t flags, bool reset) { e->HandleCrashState(flags, reset); };
        sim.OnFlightIntegrity = [e](const std::string& reason, float value) {
            e->HandleFlightIntegrity(reason, value);
        };
        sim.OnFlightPlanPath = [e](const std::string& fileName) { e->HandleFlightPlanPath(fileName); };
        sim.OnEfbRouteJson = [e](const std::string& json) { e->HandleEfbRouteJson(json); };
    }
    FView.SetStatus(kStatusSearching);
}

void TSimulatorLink::Pump()
{
    if (!FSim)
        return;
    // An error raised by a handler leaves the rest of this tick undone.
    FSim->Pump();
    const uint64_t now = FClock.TickMs();
    // 0: never asked yet, so due at once.
    if (FSim->Connected() &&
        (FLastFlightPlanRequestTick == 0 || Elapsed(now, FLastFlightPlanRequestTick, kFlightPlanIntervalMs))) {
        FLastFlightPlanRequestTick = now;
        FSim->RequestFlightPlan();
    }
}

void TSimulatorLink::RequestTraffic()
{
    if (!Connected())
        return;
    const uint64_t now = FClock.TickMs();
    // Elapsed decides, against kTrafficIntervalMs, whether two seconds have passed since the last
    // request. A tick of 0 means nothing has been asked yet, so the first request goes at once.
    if (FLastTrafficRequestTick == 0 || Elapsed(now, FLastTrafficRequestTick, kTrafficIntervalMs)) {
        FLastTrafficRequestTick = now;
        FSim->RequestNearbyTraffic(kTrafficRadiusMeters);
    }
}

void TSimulatorLink::AutoConnectTick()
{
    // A manual disconnect turns this flag off, and the button's next connect turns it back on.
    if (!FAutoConnectEnabled || !FSim || FSim->Connected())
        return;
    bool connected = false;
    try {
        // Connect may report failure either by returning false or by throwing; both lead to the
        // waiting texts below.
        connected = FSim->Connect();
    } catch (const std::exception&) {
        // A missing library or a failed set-up only means "not yet": the next tick tries again.
        connected = false;
    }
    if (connected) {
        FView.SetStatus(kStatusConnected);
        FView.SetConnectHint(kHintDisconnect);
    } else {
        ShowWaiting();
    }
}

// Toggles the connection. A connected session is closed and auto-connect is switched off, so the
// tick does not reconnect it. Otherwise auto-connect is switched back on and one attempt is made
// at once. This path never sets the hint on success, and a failed attempt only changes the status.
void TSimulatorLink::ConnectButtonClick()
{
    if (!FSim)
        return;
    try {
        if (FSim->Connected()) {
            FAutoConnectEnabled = false;
            FSim->Disconnect();
            FView.SetStatus(kStatusManualDisconnect);
            FView.SetConnectHint(kHintConnect);
        } else {
            FAutoConnectEnabled = true;
            FView.SetStatus(kStatusConnecting);
            if (!FSim->Connect())
                FView.SetStatus(kStatusWaiting);
        }
    } catch (const std::exception& e) {
        // On an exception both the status line and a message box show its text.
        FView.SetStatus(e.what());
        FView.ShowMessage(e.what());
    }
}

void TSimulatorLink::ShowWaiting()
{
    FView.SetStatus(kStatusWaiting);
    FView.SetConnectHint(kHintConnect);
}

void TSimulatorLink::SessionOpened(const std::string& msg)
{
    FView.SetStatus(msg);
    FView.SetConnectHint(kHintDisconnect);
    FView.SetWasmStatus(kWasmSubscribed, colours::kWasmSubscribed);
    // The tick is reset to 0, so the next Pump made while connected counts the plan as never
    // asked, requests it again and restarts the 5-second rhythm from there.
    FLastFlightPlanRequestTick = 0;
    if (FSim)
        FSim->RequestFlightPlan();
}

void TSimulatorLink::SessionClosed(const std::string& msg)
{
    FView.SetConnectHint(kHintConnect);
    FView.SetWasmStatus(kWasmOffline, colours::kWasmOffline);
    // While auto-connect is on, the closing message is replaced by the waiting text because the
    // tick will try again; after a manual disconnect the session's own message is shown.
    FView.SetStatus(FAutoConnectEnabled ? std::string_view(kStatusWaiting) : std::string_view(msg));
}

void TSimulatorLink::ShowDebugMessage(const std::string& msg)
{
    // A debug line starting with "COMM BUS RX" also marks the bridge as receiving. Every debug
    // line, whatever its start, becomes the status.
    if (StartsWith(msg, "COMM BUS RX"))
        FView.SetWasmStatus(kWasmCommBus, colours::kWasmCommBus);
    FView.SetStatus(msg);
}

void TSimulatorLink::Close()
{
    if (!FSim)
        return;
    // Only these two callbacks are cleared; the others remain set until reset destroys the
    // session.
    FSim->OnConnection = nullptr;
    FSim->OnDebugMessage = nullptr;
    FSim.reset();
}

} // namespace vantrel
