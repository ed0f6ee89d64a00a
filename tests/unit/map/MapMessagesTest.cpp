/*
 * Tests how the map page's messages in its address fragment are read. ParsePreferencesMessage
 * splits a pipe-separated preferences text and keeps only the values it accepts.
 * ApplyPreferencesUpdate merges them into the current settings. PollMapMessages and MapUrlChanging
 * look for "#msfs-prefs=" and "#msfs-atclist=" after a data URL prefix. The last string is shared
 * state written by both message kinds: it holds the last handled payload, so an unchanged address
 * is not acted on twice.
 */
#include "map/MapMessages.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

const std::string kBase = "data:text/html;charset=utf-8;base64,PCFET0NUWVBFIGh0bWw+";

// The prefix matches in any case, and accent and intensity are lowercased. An unknown accent or
// intensity (pink, loud) or a scale written "1.2" becomes nullopt, while "0.90", "1.00" and "1.10"
// pass. Each flag is true only for "1", so "true", "yes" and empty give false, and fields past the
// seventh are ignored.
TEST(ParsePreferencesMessage, AcceptsListedValuesOneByOne)
{
    const struct {
        const char* Text;
        std::optional<std::string> Accent, Intensity, Scale;
        bool Dashboard, Aero, Atc;
    } cases[] = {
        {"msfs-prefs|Amber|STRONG|1.2|1|0|1", "amber", "strong", std::nullopt, true, false, true},
        {"MSFS-PREFS|cyan|soft|0.90|0|1|0|extra", "cyan", "soft", "0.90", false, true, false},
        {"msfs-prefs|pink|loud|1.10|true|1|yes", std::nullopt, std::nullopt, "1.10", false, true, false},
        {"msfs-prefs|Magenta|Normal|1.00|||", "magenta", "normal", "1.00", false, false, false},
    };
    for (const auto& c : cases) {
        const auto u = ParsePreferencesMessage(c.Text);
        ASSERT_TRUE(u) << c.Text;
        EXPECT_EQ(u->Accent, c.Accent) << c.Text;
        EXPECT_EQ(u->MapIntensity, c.Intensity) << c.Text;
        EXPECT_EQ(u->UiScale, c.Scale) << c.Text;
        EXPECT_EQ(u->Dashboard, c.Dashboard) << c.Text;
        EXPECT_EQ(u->Aero, c.Aero) << c.Text;
        EXPECT_EQ(u->Atc, c.Atc) << c.Text;
    }
    // Fewer than seven fields, a different prefix, or an empty text gives no result.
    for (const char* bad : {"msfs-prefs|amber|strong", "msfs-prefs|a|b|c|d|e", "other|amber|soft|1.00|1|1|1", ""})
        EXPECT_FALSE(ParsePreferencesMessage(bad)) << bad;
}

// Values the message rejected keep their current value (the scale stays "1.00" because "1.2" was
// refused), while the three flags are always overwritten.
TEST(ApplyPreferencesUpdate, KeepsWhatTheMessageDidNotAccept)
{
    std::string accent = "cyan", intensity = "normal", scale = "1.00";
    bool dash = false, aero = true, atc = false;
    ApplyPreferencesUpdate(*ParsePreferencesMessage("msfs-prefs|Amber|STRONG|1.2|1|0|1"), accent, intensity, scale,
                           dash, aero, atc);
    EXPECT_EQ(accent, "amber");
    EXPECT_EQ(intensity, "strong");
    EXPECT_EQ(scale, "1.00");
    EXPECT_TRUE(dash);
    EXPECT_FALSE(aero);
    EXPECT_TRUE(atc);
}

// The payload starts after "#msfs-prefs=" and stops at the first '&' or '#', and its fields are
// separated by '~' instead of '|'.
TEST(PollMapMessages, PreferencesPayloadIsCutAtAmpersandAndHash)
{
    std::string last;
    const auto r = PollMapMessages(last, kBase + "#msfs-prefs=Amber~STRONG~1.2~1~0~1&more=2#x");
    EXPECT_EQ(last, "Amber~STRONG~1.2~1~0~1");
    EXPECT_TRUE(r.PreferencesReceived);
    ASSERT_TRUE(r.Preferences);
    EXPECT_EQ(r.Preferences->Accent, std::optional<std::string>("amber"));
    EXPECT_FALSE(r.AtcListVisible);

    // The same address read again does nothing.
    const auto again = PollMapMessages(last, kBase + "#msfs-prefs=Amber~STRONG~1.2~1~0~1&more=3");
    // The second address differs only after the '&', so its cut payload equals the stored one and
    // nothing is reported.
    EXPECT_FALSE(again.PreferencesReceived);
    EXPECT_FALSE(again.Preferences);
}

// A payload too short to parse is still reported as received and stored, so the same short text is
// not parsed again on the next poll.
TEST(PollMapMessages, ShortPreferencesAreStoredButChangeNothing)
{
    std::string last;
    const auto r = PollMapMessages(last, kBase + "#msfs-prefs=amber~soft");
    EXPECT_TRUE(r.PreferencesReceived);
    EXPECT_FALSE(r.Preferences);
    EXPECT_EQ(last, "amber~soft");
}

// The list is shown only when the payload starts with "1-". The stored traffic-list text keeps its
// "msfs-atclist=" prefix while preferences store only their payload, so a preferences message
// always replaces it. That is why the same "1x" command counts again afterwards. An unknown
// fragment or one without '#' reports nothing and leaves last untouched.
TEST(PollMapMessages, TrafficListShowsHidesAndSharesTheLastCommand)
{
    std::string last;
    const struct {
        std::string Url;
        std::optional<bool> Visible;
        bool Prefs;
    } steps[] = {
        {kBase + "#msfs-atclist=1-1", true, false},
        {kBase + "#msfs-atclist=1-1", std::nullopt, false}, // same text: nothing
        {kBase + "#msfs-atclist=0-2", false, false},
        {kBase + "#msfs-atclist=1x", false, false}, // not "1-": hidden
        {kBase + "#msfs-prefs=cyan~normal~1.00~1~1~0", std::nullopt, true},
        {kBase + "#msfs-atclist=1x", false, false}, // acted on again after a preferences message
        {kBase + "#msfs-prefs=cyan~normal~1.00~1~1~0", std::nullopt, true},
        {kBase + "#other=1", std::nullopt, false},
        {kBase + "msfs-atclist=1-9", std::nullopt, false}, // without "#": no message
    };
    for (const auto& s : steps) {
        const auto r = PollMapMessages(last, s.Url);
        EXPECT_EQ(r.AtcListVisible, s.Visible) << s.Url;
        EXPECT_EQ(r.PreferencesReceived, s.Prefs) << s.Url;
    }
    // The last two steps changed nothing, so the stored payload is still the second preferences
    // message.
    EXPECT_EQ(last, "cyan~normal~1.00~1~1~0");
    PollMapMessages(last, kBase + "#msfs-atclist=1-5");
    EXPECT_EQ(last, "msfs-atclist=1-5");
}

// MapUrlChanging returns only the preferences when both messages are present and reads the traffic
// list only when no preferences appear. PollMapMessages reports both.
TEST(MapUrlChanging, PreferencesFirstTrafficListOnlyOtherwise)
{
    // An address holding both: the navigation handler reads only the preferences, the poll both.
    const std::string both = kBase + "#msfs-atclist=1-1#msfs-prefs=green~soft~1.10~0~0~1";
    std::string last;
    auto r = MapUrlChanging(last, both);
    EXPECT_TRUE(r.Preferences);
    EXPECT_FALSE(r.AtcListVisible);

    last.clear();
    r = PollMapMessages(last, both);
    EXPECT_TRUE(r.Preferences);
    ASSERT_TRUE(r.AtcListVisible);
    EXPECT_TRUE(*r.AtcListVisible);
    // The traffic-list text is stored from the first '#' to the end of the address, including the
    // later preferences fragment, unlike the preferences payload, which is cut at '#'.
    EXPECT_EQ(last, "msfs-atclist=1-1#msfs-prefs=green~soft~1.10~0~0~1");

    last.clear();
    r = MapUrlChanging(last, kBase + "#msfs-atclist=1-7");
    EXPECT_EQ(r.AtcListVisible, std::optional<bool>(true));
}

} // namespace
} // namespace vantrel
