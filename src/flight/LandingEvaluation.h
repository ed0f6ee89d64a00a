#pragma once
// The touchdown evaluation that opens the end-of-flight sequence: rate, airports, landing runway,
// scores, touchdown fields and crosswind.

#include "flight/LandingState.h"
#include "sim/AircraftSample.h"

#include <string>
#include <string_view>

namespace vantrel {

class TAirportDatabase;

struct TTouchdownInputs {
    std::string_view FCurrentEfbDeparture; // route published by the EFB, may be empty
    std::string_view FCurrentEfbDestination;
    const TAirportDatabase* AirportDB = nullptr; // null when there is no airport database
};

// What the rest of the end-of-flight sequence uses (records, summary, card, debrief, remote finish).
struct TTouchdownEvaluation {
    std::string Departure; // trimmed, upper-cased
    std::string Arrival;
    std::string RunwayIdent; // empty when none found
    double RunwayHeading = 0;
    double DistanceToThresholdNm = 0;
    double CenterlineErrorDeg = 0;
    double CrosswindKt = 0;
};

// `rate` is the positive touchdown rate in feet per minute.
TTouchdownEvaluation EvaluateTouchdown(TTouchdownState& s, const TAircraftSample& d, double rate,
                                       const TTouchdownInputs& in);

} // namespace vantrel
