#pragma once
// What a flight keeps of its touchdown: the rate, the smoothness and global scores and the wheel contacts.
// Measured by the touchdown evaluation, carried by the recovery record, the finished flight, the logbook,
// the summary, the web service's finish document and the telemetry banner.

#include "records/FigureMembers.h"

namespace vantrel {

struct TLandingFigures {
    double FLastLandingFpm = 0; // touchdown rate, stored negative once a landing is measured
    int FLastLandingScore = 0;  // smoothness 0..10
    int FLastGlobalScore = 0;   // 0..100
    // Wheel contacts of the last landing, bounces included; 0 = not measured (a flight that landed while
    // the program was away).
    int FTouchdownCount = 0;
};

template <>
struct TFigureNames<TLandingFigures> {
    using G = TLandingFigures;
    static constexpr TFigureMember<G> Members[] = {
        {"landing_fpm", &G::FLastLandingFpm},
        {"landing_score", &G::FLastLandingScore},
        {"global_score", &G::FLastGlobalScore},
        {"touchdown_count", &G::FTouchdownCount},
    };
};

} // namespace vantrel
