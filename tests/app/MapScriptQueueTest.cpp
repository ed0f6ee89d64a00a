// The calls waiting for the map page: their order, the replacing calls' last copy, the queue emptied.

#include "MapScriptQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// The calls of a batch, in the order the page runs them.
std::vector<std::string> CallsOf(const std::string& batch)
{
    // Finds each "try{" and the next "\n}catch(e){" after it, and keeps the text between them as
    // one call. The next search starts at that close, so the calls come out in batch order.
    std::vector<std::string> calls;
    const std::string open = "try{";
    const std::string close = "\n}catch(e){";
    size_t at = 0;
    while ((at = batch.find(open, at)) != std::string::npos) {
        const size_t start = at + open.size();
        const size_t end = batch.find(close, start);
        // A guard with no close fails the test once and stops the loop, so no partial call is
        // recorded.
        EXPECT_NE(end, std::string::npos) << batch;
        if (end == std::string::npos)
            break;
        calls.push_back(batch.substr(start, end - start));
        at = end;
    }
    return calls;
}

// Trace of the third case: FlightAssistant 1, 2 and 3 leave only 3, at the end.
// LiveFlightDashboard 1 and 2 leave 2, after setFlightTopBanner(1). setFlightTopBanner and
// setFlightTopBannerVisible are different panels, so both stay.
TEST(MapScriptQueueTest, CallsGoInTheirOrderAndOnlyTheLastCopyOfAPanelStateStays)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Sent;
        std::vector<std::string> Run;
    };
    const TCase cases[] = {
        {"plain calls all run, in order",
         {"updateAircraft({\"lat\":1});", "updateAircraft({\"lat\":2});", "beginTrafficCycle();"},
         {"updateAircraft({\"lat\":1});", "updateAircraft({\"lat\":2});", "beginTrafficCycle();"}},
        {"a panel's newer state replaces the waiting one, after the calls sent between",
         {"setTopOfDescent({\"a\":1});", "resetTransientFlightPanels();", "setTopOfDescent({\"a\":2});"},
         {"resetTransientFlightPanels();", "setTopOfDescent({\"a\":2});"}},
        {"each panel keeps its own last state",
         {"setFlightAssistant(1);", "setLiveFlightDashboard(1);", "setVerticalNavigation(1);", "setFlightAssistant(2);",
          "setFlightTopBanner(1);", "setLiveFlightDashboard(2);", "setFlightTopBannerVisible(false);",
          "setFlightAssistant(3);"},
         {"setVerticalNavigation(1);", "setFlightTopBanner(1);", "setLiveFlightDashboard(2);",
          "setFlightTopBannerVisible(false);", "setFlightAssistant(3);"}},
    };
    for (const TCase& c : cases) {
        TMapScriptQueue queue;
        for (const std::string& s : c.Sent)
            queue.Add(s);
        // Empty is false before Take and true after it: Take hands over the whole batch and leaves
        // the queue empty.
        EXPECT_FALSE(queue.Empty()) << c.Name;
        EXPECT_EQ(CallsOf(queue.Take()), c.Run) << c.Name;
        EXPECT_TRUE(queue.Empty()) << c.Name;
    }
}

// In the second batch setTopOfDescent(2) arrives after updateAircraft(2) and keeps that place. A
// Take on an empty queue still returns a batch, one with no calls in it.
TEST(MapScriptQueueTest, ABatchTakenLeavesNothingOfItForTheNext)
{
    TMapScriptQueue queue;
    queue.Add("setTopOfDescent(1);");
    queue.Add("updateAircraft(1);");
    EXPECT_EQ(CallsOf(queue.Take()), (std::vector<std::string>{"setTopOfDescent(1);", "updateAircraft(1);"}));
    // A panel state sent after the batch left is not taken for a waiting copy of the one already sent.
    queue.Add("updateAircraft(2);");
    queue.Add("setTopOfDescent(2);");
    EXPECT_EQ(CallsOf(queue.Take()), (std::vector<std::string>{"updateAircraft(2);", "setTopOfDescent(2);"}));
    EXPECT_TRUE(CallsOf(queue.Take()).empty());
}

TEST(MapScriptQueueTest, ACallEndingInACommentStillClosesItsGuard)
{
    TMapScriptQueue queue;
    // The guard's closing brace comes after a newline, so the trailing // comment of this call
    // cannot swallow it. The search below checks exactly that newline-then-brace sequence.
    queue.Add("updateAircraft(1); // last fix");
    queue.Add("updateAircraft(2);");
    const std::string& batch = queue.Take();
    EXPECT_NE(batch.find("// last fix\n}catch"), std::string::npos) << batch;
    EXPECT_EQ(CallsOf(batch).size(), 2u);
}

} // namespace
} // namespace vantrel
