#pragma once
// What a flight keeps of its approach: the checkpoints at 1000 ft and 500 ft above ground and the final
// approach score. Measured by the approach checkpoints, carried by the recovery record, the finished
// flight, the logbook, the summary and the web service's finish document.

#include "records/FigureMembers.h"

namespace vantrel {

struct TApproachFigures {
    // True until the checkpoint is taken.
    bool FApproachStable1000 = true;
    bool FApproachStable500 = true;
    int FApproachScore1000 = 0;
    int FApproachScore500 = 0;
    int FApproachFinalScore = 0;

    double FApproachVS1000 = 0;
    double FApproachIAS1000 = 0;
    double FApproachBank1000 = 0;
    double FApproachGear1000 = 0;
    double FApproachFlaps1000 = 0;
    double FApproachVS500 = 0;
    double FApproachIAS500 = 0;
    double FApproachBank500 = 0;
    double FApproachGear500 = 0;
    double FApproachFlaps500 = 0;
};

template <>
struct TFigureNames<TApproachFigures> {
    using G = TApproachFigures;
    static constexpr TFigureMember<G> Members[] = {
        {"approach_stable_1000", &G::FApproachStable1000}, {"approach_stable_500", &G::FApproachStable500},
        {"approach_score_1000", &G::FApproachScore1000},   {"approach_score_500", &G::FApproachScore500},
        {"approach_score_final", &G::FApproachFinalScore}, {"approach_vs_1000", &G::FApproachVS1000},
        {"approach_ias_1000", &G::FApproachIAS1000},       {"approach_bank_1000", &G::FApproachBank1000},
        {"approach_gear_1000", &G::FApproachGear1000},     {"approach_flaps_1000", &G::FApproachFlaps1000},
        {"approach_vs_500", &G::FApproachVS500},           {"approach_ias_500", &G::FApproachIAS500},
        {"approach_bank_500", &G::FApproachBank500},       {"approach_gear_500", &G::FApproachGear500},
        {"approach_flaps_500", &G::FApproachFlaps500},
    };
};

} // namespace vantrel
