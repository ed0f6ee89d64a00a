#pragma once
// The web service as the flight tracking sees it. The remote flight lifecycle implements it and owns the
// service flight (its id, the start on its way, the plan sent); until the user has an account (and in the
// headless runner) the no-account form stands in: reporting is not possible, so no flight is opened,
// finished or aborted remotely.

#include "sim/AircraftSample.h"
#include "util/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// What the web service is told when a flight ends (landing or crash).
struct TRemoteFinishArgs {
    std::string Runway;
    double CrosswindKt = 0;
    double HeadingErrorDeg = 0;
    double ThresholdDistanceNm = 0;
    int64_t FlightSeconds = 0;
    double FuelUsedLbs = 0;
    TLocalDateTime LandedAt{};
    bool Crash = false;
    uint32_t CrashFlags = 0;
};

class IFlightService {
public:
    virtual ~IFlightService() = default;
    // The client exists, its session was validated and it is authenticated.
    virtual bool ReportingPossible() const = 0;
    // Opens the flight on the service when a route is held (the answer arrives before returning).
    virtual void StartRemoteFlight(const TAircraftSample& sample) = 0;
    virtual void FinishRemoteFlight(const TAircraftSample& sample, const TRemoteFinishArgs& args) = 0;
    virtual void AbortFlightAsync(int64_t flightId, std::string_view reason) = 0;
    // Start-of-session reports, 15 s after a connection (the stand-alone report and the account ping).
    virtual void SendConnectionReports(const TAircraftSample& sample) = 0;
    // Live position every 15 s; called only when ReportingPossible().
    virtual void SendLivePosition(const TAircraftSample& sample) = 0;
    // The account's connection message alone, once the pilot has just signed in; nothing without an account.
    virtual void SendConnectionPing(const TAircraftSample& sample) { (void)sample; }

    // The service flight of the flight in progress (0: none).
    virtual int64_t RemoteFlightId() const = 0;
    // The flight state was reset, from a recovery record or to nothing: the service flight is the one the
    // record names (0: none), with nothing asked of it yet.
    virtual void RestoreRemoteFlight(int64_t flightId) = 0;
    // The service flight is no longer the flight's (given up, dropped, cancelled).
    virtual void DropRemoteFlight() = 0;
    // A flight begins or resumes: it may open a service flight of its own, even after one was closed.
    virtual void AllowRemoteStart() = 0;
};

class TNoAccountFlightService final : public IFlightService {
public:
    bool ReportingPossible() const override { return false; }
    void StartRemoteFlight(const TAircraftSample&) override {}
    void FinishRemoteFlight(const TAircraftSample&, const TRemoteFinishArgs&) override {}
    void AbortFlightAsync(int64_t, std::string_view) override {}
    void SendConnectionReports(const TAircraftSample&) override {}
    void SendLivePosition(const TAircraftSample&) override {}
    // Only kept, so that the recovery record goes on naming the service flight it was restored with.
    int64_t RemoteFlightId() const override { return FRemoteFlightId; }
    void RestoreRemoteFlight(int64_t flightId) override { FRemoteFlightId = flightId; }
    void DropRemoteFlight() override { FRemoteFlightId = 0; }
    void AllowRemoteStart() override {}

private:
    int64_t FRemoteFlightId = 0;
};

} // namespace vantrel
