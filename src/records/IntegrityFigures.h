#pragma once
// Whether the flight stays certified and how often the simulation rate or the position was tampered
// with. Counted by the integrity watch, carried by the finished flight, the debrief and the web service's
// documents.

#include "records/FigureMembers.h"

namespace vantrel {

struct TIntegrityFigures {
    // False from start-up: only a flight start certifies a flight.
    bool FFlightCertified = false;
    int FSimRateViolationCount = 0;
    int FPositionChangeCount = 0;
};

template <>
struct TFigureNames<TIntegrityFigures> {
    using G = TIntegrityFigures;
    static constexpr TFigureMember<G> Members[] = {
        {"flight_certified", &G::FFlightCertified},
        {"sim_rate_violations", &G::FSimRateViolationCount},
        {"position_change_violations", &G::FPositionChangeCount},
    };
};

} // namespace vantrel
