/*
 * Maps the takeoff figures to 0–100 scores using fixed bands and linear penalties. The four scores
 * are averaged into an overall score, and a quality word is picked for taxi, rotation and climb.
 */
#include "flight/TakeoffAnalysis.h"

#include "util/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

int ClampRound(double v, int lo, int hi)
{
    return static_cast<int>(std::clamp<int64_t>(RoundHalfEven(v), lo, hi));
}

} // namespace

TTakeoffScores ComputeTakeoffScores(const TTakeoffState& s)
{
    TTakeoffScores r;
    const double taxiMax = s.FFigures.FTaxiMaxSpeedKt;
    if (taxiMax <= 25)
        r.Taxi = 100;
    else if (taxiMax <= 30)
        r.Taxi = 90;
    else if (taxiMax <= 35)
        r.Taxi = 75;
    else if (taxiMax <= 40)
        r.Taxi = 55;
    else
        r.Taxi = 30;

    const double p = std::fabs(s.FFigures.FRotationPitchDeg);
    const bool pitchInRange = p >= 3 && p <= 15;
    if (pitchInRange)
        r.Rotation = 100;
    else if (p < 3)
        r.Rotation = ClampRound(100 - (3 - p) * 20, 30, 100);
    else
        r.Rotation = ClampRound(100 - (p - 15) * 8, 30, 100);

    const double bank = std::fabs(s.FFigures.FRotationBankDeg);
    // For example, 3° of bank gives 76; 10° or more hits the floor of 20.
    r.Bank = ClampRound(100 - bank * 8, 20, 100);

    const double vs = s.FFigures.FInitialClimbMaxVs;
    if (vs >= 500 && vs <= 3000)
        r.Climb = 100;
    else if (vs >= 300 && vs <= 4000)
        r.Climb = 80;
    else
        r.Climb = 55;

    r.Overall = static_cast<int>(RoundHalfEven((r.Taxi + r.Rotation + r.Bank + r.Climb) / 4.0));

    r.TaxiQuality = taxiMax <= 25 ? "MAÎTRISÉ" : taxiMax <= 35 ? "CORRECT" : "RAPIDE";
    r.RotationQuality = pitchInRange && bank <= 5 ? "STABLE" : "À SURVEILLER";
    r.ClimbQuality = vs >= 500 ? "ÉTABLIE" : "FAIBLE";
    return r;
}

} // namespace vantrel
