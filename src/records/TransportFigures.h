#pragma once
// What a flight carries: passengers, freight and payload as the transport classification counts them.
// Carried by the recovery record, the finished flight, the logbook, the summary and the web service's
// start and finish documents.

#include "records/FigureMembers.h"

namespace vantrel {

struct TTransportFigures {
    int FTransportPassengers = 0;
    bool FTransportPaxEstimated = false;
    double FTransportFreightKg = 0;
    double FTransportPayloadKg = 0;
    double FTransportPassengerWeightKg = 0;
    double FTransportCrewWeightKg = 0;
    double FTransportUnclassifiedKg = 0;
};

template <>
struct TFigureNames<TTransportFigures> {
    using G = TTransportFigures;
    static constexpr TFigureMember<G> Members[] = {
        {"passengers", &G::FTransportPassengers},
        {"passengers_estimated", &G::FTransportPaxEstimated},
        {"freight_kg", &G::FTransportFreightKg},
        {"payload_kg", &G::FTransportPayloadKg},
        {"passenger_weight_kg", &G::FTransportPassengerWeightKg},
        {"crew_weight_kg", &G::FTransportCrewWeightKg},
        {"unclassified_payload_kg", &G::FTransportUnclassifiedKg},
    };
};

} // namespace vantrel
