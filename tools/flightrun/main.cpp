// The headless runner: the companion and the stand-in simulator on a stepped clock, without a window.
// It flies one scenario as the app would (pump every 20 ms, connection retry every 2000 ms), then runs
// the normal shutdown and prints one summary line.

#include "HeadlessAssistantCard.h"
#include "HeadlessLandingCard.h"
#include "MapCallRecorder.h"
#include "RunnerOptions.h"
#include "ServiceLogin.h"
#include "companion/NullShellView.h"

#include "companion/FlightCompanion.h"
#include "map/NullMapPage.h"
#include "platform/Clock.h"
#include "platform/Environment.h"
#include "platform/PathText.h"
#include "util/NumberFormat.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using namespace vantrel;

constexpr uint64_t kPumpMs = 20;
constexpr uint64_t kAutoConnectMs = 2000;
constexpr const char* kSimulatorClosed = "MSFS 2024 a été fermé";

struct TRunCounts {
    uint64_t Samples = 0;
    uint64_t TrafficEntries = 0;
    uint64_t Events = 0;
    uint64_t Errors = 0;
    bool EverConnected = false;
    bool SimulatorClosed = false;
};

// Counts what the simulator delivers, then hands it on to the companion's own handlers.
void CountSimulatorEvents(TSimConnectManager& sim, TRunCounts& counts)
{
    auto connection = sim.OnConnection;
    sim.OnConnection = [&counts, connection](bool connected, const std::string& msg) {
        if (connected) {
            counts.EverConnected = true;
            counts.SimulatorClosed = false; // back after a drop (with --retry-for)
        } else if (msg == kSimulatorClosed)
            counts.SimulatorClosed = true;
        connection(connected, msg);
    };
    auto aircraft = sim.OnAircraftData;
    sim.OnAircraftData = [&counts, aircraft](const TAircraftSample& d) {
        ++counts.Samples;
        aircraft(d);
    };
    auto traffic = sim.OnTrafficData;
    sim.OnTrafficData = [&counts, traffic](uint32_t id, uint32_t entry, uint32_t outOf, const TTrafficSample& d) {
        ++counts.TrafficEntries;
        traffic(id, entry, outOf, d);
    };
    auto pause = sim.OnPauseState;
    sim.OnPauseState = [&counts, pause](uint32_t flags, bool paused) {
        ++counts.Events;
        pause(flags, paused);
    };
    auto crash = sim.OnCrashState;
    sim.OnCrashState = [&counts, crash](uint32_t flags, bool reset) {
        ++counts.Events;
        crash(flags, reset);
    };
    auto integrity = sim.OnFlightIntegrity;
    sim.OnFlightIntegrity = [&counts, integrity](const std::string& reason, float value) {
        ++counts.Events;
        integrity(reason, value);
    };
    auto plan = sim.OnFlightPlanPath;
    sim.OnFlightPlanPath = [&counts, plan](const std::string& path) {
        ++counts.Events;
        plan(path);
    };
    auto route = sim.OnEfbRouteJson;
    sim.OnEfbRouteJson = [&counts, route](const std::string& json) {
        ++counts.Events;
        route(json);
    };
}

// The answers of the service still on their way are applied before the shutdown, as a window left open
// a little longer would (at most a minute).
void WaitForServiceAnswers(TFlightCompanion& companion)
{
    TRemoteFlightLifecycle* remote = companion.RemoteFlights();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (remote && remote->Busy() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPumpMs));
        companion.Results().Drain();
    }
}

int Run(const TRunnerOptions& options)
{
    namespace fs = std::filesystem;
    if (!options.DataDir.empty()) {
        std::error_code ec;
        const fs::path dir = fs::absolute(PathFromUtf8(options.DataDir), ec);
        if (ec || !ForceDirectories(Utf8FromPath(dir))) {
            std::fprintf(stderr, "flightrun: dossier de données impossible à créer : %s\n", options.DataDir.c_str());
            return 2;
        }
        SetEnv("LOCALAPPDATA", Utf8FromPath(dir));
    }
    if (!options.Scenario.empty()) {
        std::error_code ec;
        const fs::path file = fs::absolute(PathFromUtf8(options.Scenario), ec);
        if (ec || !fs::is_regular_file(file, ec)) {
            std::fprintf(stderr, "flightrun: scénario introuvable : %s\n", options.Scenario.c_str());
            return 2;
        }
        SetEnv("VANTREL_SIM_SCENARIO", Utf8FromPath(file));
    }
    // One simulated frame per pump, so a run is the same on every machine.
    SetEnv("VANTREL_SIM_CLOCK", "stepped:" + std::to_string(kPumpMs));
    if (options.SimStartAtSeconds && *options.SimStartAtSeconds > 0)
        SetEnv("VANTREL_SIM_START_AT", std::to_string(*options.SimStartAtSeconds));

    // Before the companion: the account outlives it.
    TRunnerAccount account;
    std::string accountError;
    if (!OpenRunnerAccount(options, account, accountError)) {
        std::fprintf(stderr, "flightrun: %s\n", accountError.c_str());
        return 2;
    }

    const auto wallStart = std::chrono::steady_clock::now();
    // Stepped ticks from a real local date, so file stamps and logbook dates read like a real flight's.
    TSteppedClock clock(1000, options.ClockStart ? *options.ClockStart : TSystemClock().LocalNow());
    TNullShellView view;
    TNullMapPage noMap;
    TMapCallRecorder recorder;
    if (!options.MapCallsFile.empty() && !recorder.Open(options.MapCallsFile)) {
        std::fprintf(stderr, "flightrun: fichier des appels de carte impossible à écrire : %s\n",
                     options.MapCallsFile.c_str());
        return 2;
    }
    IMapBrowser& map = options.MapCallsFile.empty() ? static_cast<IMapBrowser&>(noMap) : recorder;
    TCompanionOptions companionOptions;
    companionOptions.BackgroundFileWrites = true;
    if (options.AirportsFile) {
        std::error_code ec;
        if (!fs::is_regular_file(PathFromUtf8(*options.AirportsFile), ec)) {
            std::fprintf(stderr, "flightrun: base aéroports introuvable : %s\n", options.AirportsFile->c_str());
            return 2;
        }
        companionOptions.AirportsFile = Utf8FromPath(fs::absolute(PathFromUtf8(*options.AirportsFile), ec));
    }
    TFlightCompanion companion(view, clock, map, companionOptions);
    if (account.Account)
        companion.AttachAccount(account.Account.get(), account.Validated);
    companion.ApplyAccent();
    companion.StartSimulatorLink();
    // A recorded page has finished loading before the first tick, as in a window whose map is quick,
    // and the window's landing card is there to go with it.
    THeadlessLandingCard landingCard;
    THeadlessAssistantCard assistantCard;
    if (recorder.Ready()) {
        companion.SetLandingCardView(&landingCard);
        companion.SetAssistantView(&assistantCard);
        companion.MapLoaded();
    }
    TRunCounts counts;
    CountSimulatorEvents(*companion.Sim(), counts);

    const uint64_t start = clock.TickMs();
    const uint64_t maxMs = uint64_t(options.MaxSimSeconds * 1000.0);
    const bool kill = options.KillAtSeconds.has_value();
    const uint64_t killMs = kill ? uint64_t(*options.KillAtSeconds * 1000.0) : 0;
    uint64_t nextAutoConnect = kAutoConnectMs;
    uint64_t elapsed = 0;
    std::string lastError;
    // With --retry-for the run goes on after the simulator closed, connecting again as the window does,
    // and ends once the simulator has stayed away that long.
    const uint64_t retryMs = uint64_t(options.RetryForSeconds * 1000.0);
    std::optional<uint64_t> closedSince;
    // The longest wall-clock gap between two pump ticks: nothing may hold the pump up.
    std::optional<std::chrono::steady_clock::time_point> lastTick;
    double longestTickGapMs = 0;
    // The traffic panel's rows (the user's own not counted): the most listed at once, and the most
    // rows held at once, sliding ones included.
    int trafficRowsPeak = 0;
    std::size_t trafficRowsHeldPeak = 0;
    while (elapsed < maxMs) {
        if (counts.SimulatorClosed) {
            if (!closedSince)
                closedSince = elapsed;
            if (elapsed - *closedSince >= retryMs)
                break;
        } else {
            closedSince.reset();
        }
        clock.Advance(kPumpMs);
        elapsed = clock.TickMs() - start;
        if (kill && elapsed >= killMs) {
            // A crash of the program: nothing is saved, nothing is closed.
            std::fflush(stdout);
            std::_Exit(137);
        }
        const auto tickStart = std::chrono::steady_clock::now();
        if (lastTick)
            longestTickGapMs =
                std::max(longestTickGapMs, std::chrono::duration<double, std::milli>(tickStart - *lastTick).count());
        lastTick = tickStart;
        try {
            companion.PumpTimerTick();
        } catch (const std::exception& e) {
            // As in the window: the tick ends, the next one starts afresh.
            ++counts.Errors;
            lastError = e.what();
        }
        trafficRowsPeak = std::max(trafficRowsPeak, companion.Traffic().Panel().ListedCount());
        trafficRowsHeldPeak = std::max(trafficRowsHeldPeak, companion.Traffic().Panel().Rows().size() - 1);
        if (elapsed >= nextAutoConnect) {
            nextAutoConnect += kAutoConnectMs;
            companion.AutoConnectTimerTick();
        }
    }

    WaitForServiceAnswers(companion);
    companion.Shutdown();
    if (!options.MapCallsFile.empty() && !recorder.Close()) {
        std::fprintf(stderr, "flightrun: écriture incomplète des appels de carte : %s\n", options.MapCallsFile.c_str());
        return 1;
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!lastError.empty())
        std::fprintf(stderr, "flightrun: dernière erreur pendant la boucle : %s\n", lastError.c_str());
    const TFlightCounters& flights = companion.Counters();
    const TTouchdownState& touchdown = companion.FlightState().Touchdown;
    const TIntegrityState& integrity = companion.FlightState().Integrity;
    std::printf("flightrun: samples=%llu traffic_entries=%llu events=%llu errors=%llu sim_seconds=%.2f "
                "wall_seconds=%.3f flights_started=%d flights_finished=%d crashes=%d cancellations=%d "
                "last_landing_fpm=%s last_landing_score=%d certified=%d sim_rate_violations=%d "
                "position_changes=%d longest_tick_ms=%.1f traffic_rows_peak=%d traffic_rows_held_peak=%zu "
                "traffic_rows_end=%d traffic_rows_held_end=%zu\n",
                static_cast<unsigned long long>(counts.Samples), static_cast<unsigned long long>(counts.TrafficEntries),
                static_cast<unsigned long long>(counts.Events), static_cast<unsigned long long>(counts.Errors),
                double(elapsed) / 1000.0, wallSeconds, flights.FlightsStarted, flights.FlightsFinished, flights.Crashes,
                flights.Cancellations, FormatGeneral(touchdown.FFigures.FLastLandingFpm).c_str(),
                touchdown.FFigures.FLastLandingScore, integrity.FFigures.FFlightCertified ? 1 : 0,
                integrity.FFigures.FSimRateViolationCount, integrity.FFigures.FPositionChangeCount, longestTickGapMs,
                trafficRowsPeak, trafficRowsHeldPeak, companion.Traffic().Panel().ListedCount(),
                companion.Traffic().Panel().Rows().size() - 1);
    if (!counts.EverConnected) {
        std::fprintf(stderr, "flightrun: le simulateur ne s'est jamais connecté\n");
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vantrel::TRunnerOptions options;
    std::string error;
    if (!vantrel::ParseRunnerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "flightrun: %s\n%s", error.c_str(), vantrel::RunnerUsage());
        return 2;
    }
    if (options.Help) {
        std::printf("%s", vantrel::RunnerUsage());
        return 0;
    }
    try {
        return Run(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flightrun: %s\n", e.what());
        return 1;
    }
}
