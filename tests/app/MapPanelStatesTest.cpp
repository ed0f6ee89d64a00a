// The panel calls the map page already holds are not sent again; everything else goes.

#include "MapPanelStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// Each call goes through MustSend on the one shared states object, in order, and only the accepted
// calls are kept. The result is the sequence the page would receive, and each decision depends on
// the calls before it.
std::vector<std::string> SentOf(TMapPanelStates& states, const std::vector<std::string>& calls)
{
    std::vector<std::string> sent;
    for (const std::string& call : calls)
        if (states.MustSend(call))
            sent.push_back(call);
    return sent;
}

// Each case gets its own states object, so nothing carries over between cases. In the first case
// the fourth call, a1, goes again: it is compared only with the last state sent for that panel,
// a2, not with every earlier one.
TEST(MapPanelStatesTest, APanelStateEqualToTheLastOneSentIsSkipped)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Calls;
        std::vector<std::string> Sent;
    };
    const TCase cases[] = {
        {"a repeated panel state goes once, a changed one goes",
         {"setFlightAssistant({\"a\":1});", "setFlightAssistant({\"a\":1});", "setFlightAssistant({\"a\":2});",
          "setFlightAssistant({\"a\":1});"},
         {"setFlightAssistant({\"a\":1});", "setFlightAssistant({\"a\":2});", "setFlightAssistant({\"a\":1});"}},
        {"each panel compares with its own last state",
         {"setTopOfDescent(1);", "setVerticalNavigation(1);", "setLiveFlightDashboard(1);", "setTopOfDescent(1);",
          "setVerticalNavigation(1);", "setLiveFlightDashboard(1);"},
         {"setTopOfDescent(1);", "setVerticalNavigation(1);", "setLiveFlightDashboard(1);"}},
        {"other calls always go, repeated or not",
         {"updateAircraft(1);", "updateAircraft(1);", "setFlightTopBanner(1);", "setFlightTopBanner(1);"},
         {"updateAircraft(1);", "updateAircraft(1);", "setFlightTopBanner(1);", "setFlightTopBanner(1);"}},
        {"clearing the per-flight panels makes the same states go again",
         {"setFlightAssistant(1);", "setTopOfDescent(1);", "resetTransientFlightPanels();", "setFlightAssistant(1);",
          "setTopOfDescent(1);"},
         {"setFlightAssistant(1);", "setTopOfDescent(1);", "resetTransientFlightPanels();", "setFlightAssistant(1);",
          "setTopOfDescent(1);"}},
    };
    // Built anew for each case so that the last states of one case cannot suppress calls in the
    // next.
    for (const TCase& c : cases) {
        TMapPanelStates states;
        EXPECT_EQ(SentOf(states, c.Calls), c.Sent) << c.Name;
    }
}

// After Forget the same call is accepted once more, and its repeat is skipped again. Forget
// empties the remembered states but keeps the comparison working.
TEST(MapPanelStatesTest, APageThatLoadsAgainGetsEveryStateAgain)
{
    TMapPanelStates states;
    EXPECT_TRUE(states.MustSend("setLiveFlightDashboard(1);"));
    EXPECT_FALSE(states.MustSend("setLiveFlightDashboard(1);"));
    states.Forget();
    EXPECT_TRUE(states.MustSend("setLiveFlightDashboard(1);"));
    EXPECT_FALSE(states.MustSend("setLiveFlightDashboard(1);"));
}

} // namespace
} // namespace vantrel
