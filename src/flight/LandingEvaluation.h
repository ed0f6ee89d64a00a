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

// A runway counts only for a touchdown on it or near it: at most this far from its centre line, and
// between its ends with this margin beyond each.
constexpr double kRunwayMaxCentrelineOffsetNm = 0.2;
constexpr double kRunwayEndMarginNm = 0.5;

// `rate` is the positive touchdown rate in feet per minute. A runway the touchdown is not on (another
// field's, or one of the arrival's far from the aircraft) is no runway: the values before the search stand.

TTouchdownEvaluation EvaluateTouchdown(TTouchdownState& s, const TAircraftSample& d, double rate,
                                       const TTouchdownInputs& in);

} // namespace vantrel
