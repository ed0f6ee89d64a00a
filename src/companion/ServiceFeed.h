#pragma once
// The web service stage of the pump tick: the start-of-session reports, once per connection and 15 s
// after it, and the live position every 15 s while signed in.

#include "flight/FlightService.h"
#include "sim/AircraftSample.h"

#include <cstdint>

namespace vantrel {

class TServiceFeed {
public:
    void SessionOpened(uint64_t now);
    void SessionClosed();
    // Pump tick; `last` is null while no sample has been received.
    void SendReports(IFlightService& service, bool connected, const TAircraftSample* last, uint64_t now);
    void SendLivePosition(IFlightService& service, bool connected, const TAircraftSample* last, uint64_t now);

private:
    bool FReportsPending = false;
    uint64_t FReportsDueTick = 0;
    uint64_t FLastLivePositionTick = 0;
};

} // namespace vantrel
