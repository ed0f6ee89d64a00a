#pragma once
// AI aircraft: parked, or moving in a straight line with a constant ground speed and vertical speed.
// Their state is a function of the simulated time, computed only when the client asks for traffic.

#include "Scenario.h"
#include "SimObjectState.h"

#include <vector>

namespace vantrel::standin {

class TTrafficModel {
public:
    explicit TTrafficModel(const std::vector<TTrafficSpec>& traffic);

    // Brings every aircraft to the given simulated time.
    void Update(double simSeconds);

    size_t Count() const { return FStates.size(); }
    uint32_t ObjectId(size_t i) const { return FSpecs[i].ObjectId; }
    const TSimObjectState& State(size_t i) const { return FStates[i]; }
    // The aircraft is in the simulator at the time of the last update (between appearAt and leaveAt).
    bool Present(size_t i) const { return FPresent[i]; }

private:
    const std::vector<TTrafficSpec>& FSpecs;
    std::vector<TSimObjectState> FStates;
    std::vector<bool> FPresent;
};

} // namespace vantrel::standin
