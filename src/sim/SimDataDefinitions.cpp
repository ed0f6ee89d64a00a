/*
 * Lists the simulator variables that make up the aircraft record and the traffic record, each with
 * its units and wire type. TSimConnectManager registers the entries one after another with
 * AddToDataDefinition, and the simulator packs the values in that same order. Each list must
 * therefore match its record structure field by field, in order, type and size.
 */
#include "sim/SimDataDefinitions.h"

namespace vantrel {

namespace {

// A figure sent as a 64-bit float; "Bool" units give 0 or 1, which SimBool turns into bool on
// decoding.
TSimDatum Number(const char* name, const char* units)
{
    return {name, units, SimDatumFloat64};
}
// Texts carry no units; type picks the fixed string width, which must equal the length of the
// matching char array in the record.
TSimDatum Text(const char* name, uint32_t type)
{
    return {name, nullptr, type};
}

} // namespace

std::vector<TSimDatum> AircraftDataDefinition()
{
    // The position in this list, not in TAircraftSample, decides where each value lies in the
    // record; PAYLOAD STATION COUNT follows the texts here.
    std::vector<TSimDatum> d = {
        Number("PLANE LATITUDE", "degrees"),
        Number("PLANE LONGITUDE", "degrees"),
        Number("PLANE ALTITUDE", "feet"),
        Number("PLANE HEADING DEGREES TRUE", "degrees"),
        Number("GROUND VELOCITY", "knots"),
        Number("VERTICAL SPEED", "feet per minute"),
        Number("AIRSPEED INDICATED", "knots"),
        Number("SIM ON GROUND", "Bool"),
        Number("PLANE TOUCHDOWN NORMAL VELOCITY", "feet per second"),
        Number("PLANE PITCH DEGREES", "degrees"),
        Number("PLANE BANK DEGREES", "degrees"),
        Number("G FORCE", "GForce"),
        Number("AMBIENT WIND VELOCITY", "knots"),
        Number("AMBIENT WIND DIRECTION", "degrees"),
        Number("PLANE ALT ABOVE GROUND", "feet"),
        Number("GEAR HANDLE POSITION", "Bool"),
        Number("FLAPS HANDLE INDEX", "Number"),
        Number("FUEL TOTAL QUANTITY WEIGHT EX1", "pounds"),
        Number("LOCAL TIME", "seconds"),
        Number("ZULU TIME", "seconds"),
        Text("TITLE", SimDatumString128),
        Text("ATC ID", SimDatumString32),
        Text("ATC FLIGHT NUMBER", SimDatumString8),
        Text("ATC AIRLINE", SimDatumString64),
        Text("AI TRAFFIC FROMAIRPORT", SimDatumString32),
        Text("AI TRAFFIC TOAIRPORT", SimDatumString32),
        Number("PAYLOAD STATION COUNT", "Number"),
    };
    // Weights of the fifteen stations first, then their object counts, then their names.
    for (int i = 1; i <= 15; ++i)
        d.push_back({"PAYLOAD STATION WEIGHT:" + std::to_string(i), "pounds", SimDatumFloat64});
    // As in the loop above, the station index after the colon starts at 1 and is part of the
    // variable's name; the count of fifteen equals TAircraftSample::kPayloadStations.
    for (int i = 1; i <= 15; ++i)
        d.push_back({"PAYLOAD STATION NUM SIMOBJECTS:" + std::to_string(i), "Number", SimDatumFloat64});
    for (int i = 1; i <= 15; ++i)
        d.push_back({"PAYLOAD STATION NAME:" + std::to_string(i), nullptr, SimDatumString32});
    d.push_back(Number("TOTAL WEIGHT", "pounds"));
    d.push_back(Number("EMPTY WEIGHT", "pounds"));
    d.push_back(Number("MAX ZERO FUEL WEIGHT", "pounds"));
    // Engines 1 to 4, which decode into EngineCombustion[0] to EngineCombustion[3].
    for (int i = 1; i <= 4; ++i)
        d.push_back({"GENERAL ENG COMBUSTION:" + std::to_string(i), "Bool", SimDatumFloat64});
    return d;
}

// The traffic list is registered under simid::DefineTraffic. It has no payload or weight figures,
// and it adds engine type, engine count, category, object class and traffic state.
std::vector<TSimDatum> TrafficDataDefinition()
{
    return {
        Number("PLANE LATITUDE", "degrees"),
        Number("PLANE LONGITUDE", "degrees"),
        Number("PLANE ALTITUDE", "feet"),
        Number("PLANE HEADING DEGREES TRUE", "degrees"),
        Number("GROUND VELOCITY", "knots"),
        Number("VERTICAL SPEED", "feet per minute"),
        Number("SIM ON GROUND", "Bool"),
        Number("ENGINE TYPE", "Enum"),
        Number("NUMBER OF ENGINES", "Number"),
        Text("TITLE", SimDatumString128),
        Text("AIRCRAFT CATEGORY", SimDatumString32),
        Text("AIRCRAFT OBJECT CLASS", SimDatumString32),
        Text("ATC ID", SimDatumString32),
        Text("ATC FLIGHT NUMBER", SimDatumString8),
        Text("ATC AIRLINE", SimDatumString64),
        Text("AI TRAFFIC STATE", SimDatumString32),
        Text("AI TRAFFIC FROMAIRPORT", SimDatumString32),
        Text("AI TRAFFIC TOAIRPORT", SimDatumString32),
    };
}

} // namespace vantrel
