/*
 * Checks ComputeFlightPhase against a table. Each row gives an on-ground figure, ground speed,
 * height above ground and vertical speed, and names the phase expected for them.
 */
#include "FlightActivityTestHost.h"

#include "flight/FlightPhase.h"
#include "sim/SimRecords.h"

#include <gtest/gtest.h>

namespace vantrel::test {
namespace {

struct TPhaseCase {
    double OnGround, GroundSpeed, Agl, Vs;
    const char* Phase;
};

TEST(FlightPhaseTest, FirstMatchingRowWins)
{
    // The rows sit on the boundaries. Ground speed below 1 is parking and 45 starts the takeoff
    // roll, and an on-ground figure of exactly 0.5 counts as airborne. At 800 ft the phase is
    // initial climb whatever the vertical speed. At 5000 ft, anything within ±500 fpm is still
    // cruise.
    const TPhaseCase cases[] = {
        {1, 0.5, 0, 0, "PARKING"},
        {1, 1, 0, 0, "TAXI"},
        {1, 44.9, 0, 0, "TAXI"},
        {1, 45, 0, 0, "TAKEOFF_ROLL"},
        {1, 130, 0, -600, "TAKEOFF_ROLL"},
        {0.5, 0, 100, -300, "APPROACH"}, // exactly 0.5 is airborne
        {0, 150, 800, -250, "INITIAL_CLIMB"},
        {0, 150, 800, 0, "INITIAL_CLIMB"},
        {0, 150, 1200, -600, "DESCENT"},
        {0, 250, 5000, 501, "CLIMB"},
        {0, 250, 5000, 500, "CRUISE"},
        {0, 250, 5000, -500, "CRUISE"},
        {0, 250, 5000, -501, "DESCENT"},
    };
    for (const TPhaseCase& c : cases) {
        TAircraftSample d = MakeSample(false, c.Agl, c.GroundSpeed, c.GroundSpeed, c.Vs);
        // The on-ground figure goes through SimBool, so the test uses the same threshold as live
        // data.
        d.OnGround = SimBool(c.OnGround); // the simulator's figure, read as the session reads it
        EXPECT_STREQ(ComputeFlightPhase(d), c.Phase)
            << "ground " << c.OnGround << " gs " << c.GroundSpeed << " agl " << c.Agl << " vs " << c.Vs;
    }
}

} // namespace
} // namespace vantrel::test
