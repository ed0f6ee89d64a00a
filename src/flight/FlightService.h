#pragma once
// The web service as the flight tracking sees it. The account client implements it; until the user has
// an account (and in the headless runner) the no-account form stands in: reporting is not possible, so
// no flight is opened, finished or aborted remotely and the remote flight id stays 0.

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
};

class TNoAccountFlightService final : public IFlightService {
public:
    bool ReportingPossible() const override { return false; }
    void StartRemoteFlight(const TAircraftSample&) override {}
    void FinishRemoteFlight(const TAircraftSample&, const TRemoteFinishArgs&) override {}
    void AbortFlightAsync(int64_t, std::string_view) override {}
    void SendConnectionReports(const TAircraftSample&) override {}
    void SendLivePosition(const TAircraftSample&) override {}
};

} // namespace vantrel
