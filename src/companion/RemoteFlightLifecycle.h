#pragma once
// The flight's counterpart on the web service, for a pilot with an account: the flight is opened on the
// service when it becomes active, its route is sent again when it changes, it is closed with the landing
// analysis or the crash, and aborted when the flight is given up. Also the start-of-session reports and
// the live position.
//
// The start and the finish run on the executor, so the window never waits on the service; their
// answers come back through the results queue and are applied on this thread in the order the requests
// were made. One of them is on its way at a time: a finish that comes while the start is on its way waits
// for the start's answer (it carries the flight id that answer gives), and a start that comes while a
// finish is on its way waits for the finish's answer. An answer is applied to the flight it was asked for:
// when that flight is gone (given up, cancelled by a pause, another flight key) a service flight that was
// opened for it is aborted instead of being kept open.

#include "companion/FlightTracking.h"
#include "companion/ShellView.h"
#include "flight/FlightService.h"
#include "platform/Clock.h"
#include "service/StandaloneReport.h"
#include "service/VantrelAccount.h"
#include "util/DateTime.h"
#include "util/Executor.h"
#include "util/JsonWriter.h"
#include "util/ResultQueue.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vantrel {

// Status line colours of the service's answers.
inline constexpr TColor kColourServiceOk = 0xFF49F279;
inline constexpr TColor kColourServiceRefused = 0xFFFF6666;
inline constexpr TColor kColourServiceCrash = 0xFFFF4D4D;
inline constexpr TColor kColourServiceDiverted = 0xFFFFB347;

// The abort reason of a service flight whose flight went away (given up, another flight key) while its
// start was on its way.
inline constexpr char kFlightDiscardedReason[] = "FLIGHT_DISCARDED";

// The flight's counterpart on the web service.
struct TRemoteFlightState {
    int64_t FRemoteFlightId = 0;
    // A start request is on its way (only one ever is).
    bool FRemoteFlightStartPending = false;
    // The refusal of a start is warned once per flight.
    bool FRemoteFlightStartErrorShown = false;
    // The service closed the flight in progress: no new start is asked for it.
    bool FRemoteFlightClosedForCurrentFlight = false;
    std::string FLastRemotePlanJson;
};

class TRemoteFlightLifecycle final : public IFlightService {
public:
    TRemoteFlightLifecycle(TVantrelAccount& account, TFlightTracking& tracking, IShellView& view, TResultQueue& results,
                           IClock& clock);
    // Waits for the request still on its way (its answer is no longer applied).
    ~TRemoteFlightLifecycle() override = default;
    TRemoteFlightLifecycle(const TRemoteFlightLifecycle&) = delete;
    TRemoteFlightLifecycle& operator=(const TRemoteFlightLifecycle&) = delete;

    // The session was accepted at start-up, or the account window closed with a session.
    void SetAccountValidated(bool validated) { FAccountValidated = validated; }
    bool AccountValidated() const { return FAccountValidated; }
    TVantrelAccount& Account() { return FAccount; }

    bool ReportingPossible() const override;
    void StartRemoteFlight(const TAircraftSample& sample) override;
    void FinishRemoteFlight(const TAircraftSample& sample, const TRemoteFinishArgs& args) override;
    void AbortFlightAsync(int64_t flightId, std::string_view reason) override;
    void SendConnectionReports(const TAircraftSample& sample) override;
    void SendLivePosition(const TAircraftSample& sample) override;

    // The account's connection report alone (after the account window closed).
    void SendConnectionPing(const TAircraftSample& sample) override;

    int64_t RemoteFlightId() const override { return FFlight.FRemoteFlightId; }
    void RestoreRemoteFlight(int64_t flightId) override;
    void DropRemoteFlight() override;
    void AllowRemoteStart() override { FFlight.FRemoteFlightClosedForCurrentFlight = false; }
    const TRemoteFlightState& Flight() const { return FFlight; }

    // A route stored while the flight is active: opens the service flight, or sends the new route.
    void RouteStoredInFlight(const TAircraftSample& sample);
    void UpdateRemoteFlightPlan();

    // A start or a finish is on its way or waiting for one.
    bool Busy() const { return FOnItsWay || !FWaiting.empty(); }

private:
    // Which flight a request was made for: its key and its takeoff time.
    struct TFlightIdentity {
        std::string Key;
        std::optional<TLocalDateTime> TakeoffTime;
        bool operator==(const TFlightIdentity& o) const;
    };
    struct TWaitingRequest {
        bool IsFinish = false;
        TAircraftSample Sample{}; // a start: the sample it was asked with
        TJson FinishDocument;     // a finish: built when it was asked, without flight_id when none was known
        int64_t FlightId = 0;     // a finish: the id it closes (0: the one its start answers, if any)
        TFlightIdentity Flight;
    };

    TFlightIdentity CurrentFlight() const;
    bool HasWaitingFinishFor(const TFlightIdentity& flight) const;
    void SendStart(const TAircraftSample& sample);
    void SendFinish(TWaitingRequest finish);
    void ApplyStartAnswer(const TFlightIdentity& flight, const std::string& planCopy, TFlightStartResult result);
    void ApplyFinishAnswer(const TFlightIdentity& flight, int64_t flightId, TFlightFinishResult result);
    void SendNextWaiting();
    // Runs the request on the executor; the answer is applied on this thread through the results queue.
    void RunOnWorker(TExecutor::TJob request);
    void LogFinishError(int64_t flightId, const std::string& message);
    void ApplyCaptionRule();

    TVantrelAccount& FAccount;
    TFlightTracking& FTracking;
    IShellView& FView;
    IClock& FClock;
    bool FAccountValidated = false;

    TRemoteFlightState FFlight;
    bool FOnItsWay = false;
    std::deque<TWaitingRequest> FWaiting;
    // The last start answered: a finish asked while it was on its way closes this id.
    TFlightIdentity FLastStartFlight;
    int64_t FLastStartId = 0;
    TStandaloneReporter FStandalone;
    // Last: it ends first, waiting for the request on its way, and its answer then goes nowhere.
    TJobGroup FRequests;
};

} // namespace vantrel
