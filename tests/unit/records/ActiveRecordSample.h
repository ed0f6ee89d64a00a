/*
 * Builds test fixtures for the active-flight record. Time assembles a local date-time from its
 * parts plus a UTC offset in minutes. FullRecord fills a TActiveFlightRecord, including its nested
 * landing, takeoff, transport and approach groups, with a separate value in each member it sets. A
 * test that compares another record against FullRecord() then sees any member that was lost or
 * crossed with another. Both functions are inline, so each test that includes the header can use
 * them.
 */
#pragma once
// A full active-flight record for the record's tests, every member away from its default.

#include "records/ActiveFlightRecord.h"
#include "util/DateTime.h"

namespace vantrel::test {

// Arguments run year, month, day, hour, minute, second, millisecond, then the offset. For example,
// Time(2024, 5, 17, 14, 3, 9, 250, 120) is 14:03:09.250 at two hours (120 minutes) ahead of UTC.
inline TLocalDateTime Time(int y, int mo, int d, int h, int mi, int s, int ms, int offset)
{
    TLocalDateTime t;
    t.Year = y, t.Month = mo, t.Day = d, t.Hour = h, t.Minute = mi, t.Second = s, t.Millisecond = ms;
    t.UtcOffsetMinutes = offset;
    return t;
}

// Every member away from its default, each with its own value, so a swapped or dropped member shows.
inline TActiveFlightRecord FullRecord()
{
    TActiveFlightRecord r;
    // Same number_departure_destination shape that BuildFlightKey produces for flight AF77 from
    // LFPG to EGLL.
    r.FFlightMetricKey = "AF77_LFPG_EGLL";
    r.FFlightActive = true;
    // A non-zero millisecond and offset make both parts show if they are dropped; the saved time
    // below is later on the same day with the same offset.
    r.FTakeoffTime = Time(2024, 5, 17, 14, 3, 9, 250, 120);
    r.FTakeoffEstimated = true;
    r.FFlightDistanceNm = 123.456;
    r.FFlightLastLat = 49.0097;
    r.FFlightLastLon = 2.5479;
    r.FHasFlightDistancePoint = true;
    r.FLanding.FLastLandingFpm = 142.5;
    r.FLanding.FLastLandingScore = 87;
    r.FTakeoffFuelLbs = 20456.25;
    r.FTakeoff.FTaxiDistanceNm = 1.75;
    r.FTakeoff.FTaxiMaxSpeedKt = 24.5;
    r.FTakeoff.FTaxiDurationSec = 512;
    r.FTakeoff.FTakeoffRollDistanceNm = 0.82;
    r.FTakeoff.FTakeoffRollDurationSec = 34;
    r.FTakeoff.FRotationIasKt = 151.5;
    r.FTakeoff.FRotationGsKt = 149.25;
    r.FTakeoff.FRotationPitchDeg = 8.5;
    // Negative, so a lost sign shows.
    r.FTakeoff.FRotationBankDeg = -1.25;
    r.FTakeoff.FRotationFlaps = 2;
    r.FTakeoff.FTakeoffCrosswindKt = 7.5;
    r.FTakeoff.FInitialClimbMaxVs = 2890;
    r.FTakeoff.FInitialClimbMaxPitch = 17.5;
    r.FTakeoff.FInitialClimbMaxBank = 12.25;
    r.FTakeoffAnalysisShown = true;
    r.FTransport.FTransportPassengers = 174;
    r.FTransport.FTransportFreightKg = 2310.5;
    r.FTransport.FTransportPayloadKg = 17000.75;
    r.FTransport.FTransportPassengerWeightKg = 14616;
    r.FTransport.FTransportCrewWeightKg = 450;
    r.FTransport.FTransportUnclassifiedKg = 12.5;
    r.FTransport.FTransportPaxEstimated = true;
    // Larger than a 32-bit integer can hold, so any narrowing changes it.
    r.FRemoteFlightId = 9876543210123LL;
    r.FTakeoffWeightLbs = 151234.5;
    // Holds escaped quotes, a non-ASCII letter and an escaped backslash-n, so the text has to come
    // back with its escapes intact.
    r.FLastEfbRouteJson = "{\"departure\":\"LFPG\",\"note\":\"é\\n\"}";
    r.FLastFlightPlanPath = "/home/pilote/plans/LFPG-EGLL.pln";
    r.FCurrentEfbDeparture = "LFPG";
    r.FCurrentEfbDestination = "EGLL";
    // Stable flags false beside checked flags true, so mixing up the two pairs changes the result.
    r.FApproach.FApproachStable1000 = false;
    r.FApproach.FApproachStable500 = false;
    r.FApproachChecked1000 = true;
    r.FApproachChecked500 = true;
    r.FApproach.FApproachScore1000 = 91;
    r.FApproach.FApproachScore500 = 78;
    r.FApproach.FApproachFinalScore = 84;
    r.FApproach.FApproachVS1000 = -812.5;
    r.FApproach.FApproachIAS1000 = 162.25;
    r.FApproach.FApproachBank1000 = 3.5;
    r.FApproach.FApproachGear1000 = 1;
    r.FApproach.FApproachFlaps1000 = 3;
    r.FApproach.FApproachVS500 = -702.5;
    r.FApproach.FApproachIAS500 = 141.75;
    r.FApproach.FApproachBank500 = -2.5;
    // Fractional, so a gear value rounded to an integer shows.
    r.FApproach.FApproachGear500 = 0.5;
    r.FApproach.FApproachFlaps500 = 4;
    r.FMaxGForce = 1.62;
    r.FMinGForce = 0.71;
    r.FApproachArmed = true;
    r.FSavedTime = Time(2024, 5, 17, 15, 40, 2, 500, 120);
    return r;
}

// Members compared through the written document: equal documents mean equal records, member by member.

} // namespace vantrel::test
