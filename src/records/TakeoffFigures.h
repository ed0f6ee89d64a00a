#pragma once
// What a flight keeps of its ground movement and takeoff: taxi, takeoff roll, the aircraft at rotation and
// the first seconds of climb. Measured by the takeoff tracking, carried by the recovery record, the
// finished flight, its summary and the web service's finish document.

#include "records/FigureMembers.h"

namespace vantrel {

struct TTakeoffFigures {
    int FTaxiDurationSec = 0;
    double FTaxiDistanceNm = 0;
    double FTaxiMaxSpeedKt = 0;
    int FTakeoffRollDurationSec = 0;
    double FTakeoffRollDistanceNm = 0;
    // The first airborne sample.
    double FRotationIasKt = 0;
    double FRotationGsKt = 0;
    double FRotationPitchDeg = 0;
    double FRotationBankDeg = 0;
    double FRotationFlaps = 0;
    double FTakeoffCrosswindKt = 0;
    // The first 8 s of climb.
    double FInitialClimbMaxVs = 0;
    double FInitialClimbMaxPitch = 0;
    double FInitialClimbMaxBank = 0;
};

template <>
struct TFigureNames<TTakeoffFigures> {
    using G = TTakeoffFigures;
    static constexpr TFigureMember<G> Members[] = {
        {"taxi_duration_sec", &G::FTaxiDurationSec},
        {"taxi_distance_nm", &G::FTaxiDistanceNm},
        {"taxi_max_speed_kt", &G::FTaxiMaxSpeedKt},
        {"takeoff_roll_duration_sec", &G::FTakeoffRollDurationSec},
        {"takeoff_roll_distance_nm", &G::FTakeoffRollDistanceNm},
        {"rotation_ias_kt", &G::FRotationIasKt},
        {"rotation_gs_kt", &G::FRotationGsKt},
        {"rotation_pitch_deg", &G::FRotationPitchDeg},
        {"rotation_bank_deg", &G::FRotationBankDeg},
        {"rotation_flaps", &G::FRotationFlaps},
        {"takeoff_crosswind_kt", &G::FTakeoffCrosswindKt},
        {"initial_climb_max_vs", &G::FInitialClimbMaxVs},
        {"initial_climb_max_pitch", &G::FInitialClimbMaxPitch},
        {"initial_climb_max_bank", &G::FInitialClimbMaxBank},
    };
};

} // namespace vantrel
