// The map page's tile budget follows the largest screen, and the engine switch it goes into leaves the
// switches already given as they are.

#include "MapBrowserEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(MapBrowserEngineTest, TileBudgetCoversSixOfTheLargestScreens)
{
    struct TCase {
        const char* Name;
        std::vector<TScreenPixels> Screens;
        int Mb;
    };
    const TCase cases[] = {
        {"6 x 1600 x 1000 x 4 bytes, rounded up", {{1600, 1000}}, 37},
        {"the largest of two screens decides", {{1280, 720}, {3840, 2160}}, 190},
        {"a small screen keeps the floor", {{1024, 768}}, 32},
        {"no screen known", {}, 32},
        {"a screen without size", {{0, -5}}, 32},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(MapTileMemoryMb(c.Screens), c.Mb) << c.Name;
}

TEST(MapBrowserEngineTest, SwitchAddedUnlessAlreadyGiven)
{
    struct TCase {
        std::string Flags;
        std::string Result;
    };
    const TCase cases[] = {
        {"", "--force-gpu-mem-available-mb=16"},
        {"--disable-gpu", "--disable-gpu --force-gpu-mem-available-mb=16"},
        {"--force-gpu-mem-available-mb=64", "--force-gpu-mem-available-mb=64"},
        {"--a --force-gpu-mem-available-mb 64", "--a --force-gpu-mem-available-mb 64"},
        // A longer switch that starts with the same name is another switch.
        {"--force-gpu-mem-available-mb-x=1", "--force-gpu-mem-available-mb-x=1 --force-gpu-mem-available-mb=16"},
        {"--no--force-gpu-mem-available-mb", "--no--force-gpu-mem-available-mb --force-gpu-mem-available-mb=16"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(WithEngineSwitch(c.Flags, "force-gpu-mem-available-mb", "16"), c.Result) << c.Flags;
}

} // namespace
} // namespace vantrel
