/*
 * Checks the landing card and the touchdown marker. It covers the word and colour band for a
 * touchdown rate, the card's title, main and detail lines, and the analysis script sent to the map
 * while the hide tick is armed. It also covers hiding at that tick and the marker script. TLanded
 * holds one scored touchdown and its sample, shared by most tests.
 */
#include "flight/LandingCard.h"

#include "companion/FlightPanels.h"

#include "LandingTestFakes.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::flighttest;

namespace {

// The touchdown is -180 fpm, score 86, runway 27, 1.3 g at 128 kt. The sample repeats the g and
// speed and adds pitch and bank for the analysis script.
struct TLanded {
    TTouchdownState S;
    TAircraftSample D = MakeSample();
    TLanded()
    {
        S.FFigures.FLastLandingFpm = -180;
        S.FFigures.FLastLandingScore = 9;
        S.FFigures.FLastGlobalScore = 86;
        S.FLastTouchdownLat = 45.0;
        S.FLastTouchdownLon = 5.0329289;
        S.FLastTouchdownRunway = "27";
        S.FLastTouchdownG = 1.3;
        S.FLastTouchdownSpeed = 128;
        D.GForce = 1.3;
        D.GroundSpeed = 128;
        D.PitchDegrees = 3.5;
        D.BankDegrees = -1.25;
    }
};

} // namespace

TEST(LandingCard, Bands)
{
    const struct {
        double Fpm;
        const char* Word;
        uint32_t Colour;
    } cases[] = {
        {0, "EXCELLENT", 0xFF54E59A},   {-150, "EXCELLENT", 0xFF54E59A}, {-150.5, "TRÈS BON", 0xFF58DFFF},
        {-300, "TRÈS BON", 0xFF58DFFF}, {-300.1, "FERME", 0xFFFFC857},   {-500, "FERME", 0xFFFFC857},
        {-500.1, "DUR", 0xFFFF6B6B},    {-1500, "DUR", 0xFFFF6B6B},
    };
    for (const auto& c : cases) {
        const TLandingBand b = LandingBand(c.Fpm);
        EXPECT_STREQ(b.Word, c.Word) << c.Fpm;
        EXPECT_EQ(b.Colour, c.Colour) << c.Fpm;
    }
}

TEST(LandingCard, Texts)
{
    TLanded l;
    // The last argument carries certification and the approach score (here certified, 78),
    // followed by a tick that the show test uses to arm the hide.
    const TLandingCardContent c = LandingCardContent(l.S, l.D, "27", 10, 2, {true, 78, 0});
    EXPECT_EQ(c.Title, "✓ VC · ATTERRISSAGE · RWY 27");
    EXPECT_EQ(c.Main, "-180 FPM  ·  TRÈS BON  ·  86/100");
    EXPECT_EQ(c.Details, "G 1.30  ·  XWIND 10 kt  ·  ALIGN 2°  ·  GS 128 kt  ·  APP 78/100");
    EXPECT_EQ(c.Colour, 0xFF58DFFFu);

    // A blank runway shows as "--", an uncertified flight gets the warning title, and a heading
    // error of 180 is printed as is.
    const TLandingCardContent u = LandingCardContent(l.S, l.D, "  ", 0, 180, {false, 0, 0});
    EXPECT_EQ(u.Title, "⚠ NON CERTIFIÉ · ATTERRISSAGE · RWY --");
    EXPECT_EQ(u.Details, "G 1.30  ·  XWIND 0 kt  ·  ALIGN 180°  ·  GS 128 kt  ·  APP 0/100");
}

TEST(LandingCard, ShowSendsTheAnalysisAndArmsTheHide)
{
    const std::string analysis =
        "showLandingAnalysis({runway:\"27\",fpm:-180,global:86,g:1.3,gs:128,pitch:3.5,bank:-1.25,crosswind:10,"
        "headingError:2,tdz:0.3,smooth:90,gscore:64,align:90,zone:100,approach:78});";
    TLanded l;
    TRecordingCard card;
    TRecordingMap map;
    // The runway " 27 " is trimmed to "27". The hide tick is armed 25000 after the tick in the
    // last argument: 100000 + 25000 = 125000.
    ShowLandingCard(l.S, l.D, " 27 ", 10, 2, 0.3, {true, 78, 100000}, &card, TMapPageCalls(map));
    ASSERT_EQ(map.Calls.size(), 1u);
    EXPECT_EQ(map.Calls[0], analysis);
    ASSERT_EQ(card.Shown.size(), 1u);
    EXPECT_EQ(card.Shown[0].Main, "-180 FPM  ·  TRÈS BON  ·  86/100");
    EXPECT_EQ(l.S.FLandingHideTick, 125000u);

    // The card still shows without a ready map.
    TLanded l2;
    TRecordingMap notReady(false);
    ShowLandingCard(l2.S, l2.D, "", 10, 2, 0.3, {true, 78, 100000}, &card, TMapPageCalls(notReady));
    EXPECT_TRUE(notReady.Calls.empty());
    EXPECT_EQ(card.Shown.size(), 2u);
    EXPECT_EQ(card.Shown[1].Title, "✓ VC · ATTERRISSAGE · RWY --");

    // Without a card nothing happens at all.
    TLanded l3;
    TRecordingMap map3;
    ShowLandingCard(l3.S, l3.D, "27", 10, 2, 0.3, {true, 78, 100000}, nullptr, TMapPageCalls(map3));
    EXPECT_TRUE(map3.Calls.empty());
    EXPECT_EQ(l3.S.FLandingHideTick, 0u);

    TRecordingMap map4;
    // A heading error of 180 with threshold distance 0 and approach 0 gives align 0, zone 52 and
    // approach 0 in the script, and the blank runway is sent as "--".
    ShowLandingCard(l.S, l.D, "", 0, 180, 0, {true, 0, 0}, &card, TMapPageCalls(map4));
    ASSERT_EQ(map4.Calls.size(), 1u);
    EXPECT_EQ(map4.Calls[0], "showLandingAnalysis({runway:\"--\",fpm:-180,global:86,g:1.3,gs:128,pitch:3.5,bank:-1.25,"
                             "crosswind:0,headingError:180,tdz:0,smooth:90,gscore:64,align:0,zone:52,approach:0});");
}

TEST(LandingCard, HidesAtItsTick)
{
    TTouchdownState s;
    TRecordingCard card;
    card.Visible = true;
    // A hide tick of 0 means no hide is armed, so the card stays visible at any tick.
    ExpireLandingCard(s, &card, 999999); // no hide tick: stays
    EXPECT_TRUE(card.Visible);

    s.FLandingHideTick = 125000;
    ExpireLandingCard(s, &card, 124999);
    EXPECT_TRUE(card.Visible);
    // The card hides once the tick reaches the hide tick, and only once. A null card is accepted
    // without effect.
    ExpireLandingCard(s, &card, 125000);
    EXPECT_FALSE(card.Visible);
    ExpireLandingCard(s, &card, 130000); // already hidden
    EXPECT_EQ(card.Hides, 1);
    ExpireLandingCard(s, nullptr, 130000);
}

TEST(TouchdownMarker, CallText)
{
    TLanded l;
    l.S.FLastTouchdownRunway = "09\"L";
    TRecordingMap map;
    // The quote in the runway is escaped, and the coordinates and figures are printed without
    // trailing zeros.
    SendTouchdownMarker(TMapPageCalls(map), l.S);
    ASSERT_EQ(map.Calls.size(), 1u);
    EXPECT_EQ(map.Calls[0],
              "setTouchdownMarker({lat:45,lon:5.0329289,fpm:-180,g:1.3,gs:128,runway:\"09\\\"L\",score:86});");

    TRecordingMap notReady(false);
    SendTouchdownMarker(TMapPageCalls(notReady), l.S);
    EXPECT_TRUE(notReady.Calls.empty());

    // A latitude smaller than 1e-6 in size counts as no touchdown and sends nothing. -0.000001 is
    // far enough from zero to send a marker.
    TTouchdownState none; // no touchdown measured: latitude 0
    none.FLastTouchdownLat = 0.0000009;
    SendTouchdownMarker(TMapPageCalls(map), none);
    EXPECT_EQ(map.Calls.size(), 1u);
    none.FLastTouchdownLat = -0.000001;
    SendTouchdownMarker(TMapPageCalls(map), none);
    EXPECT_EQ(map.Calls.size(), 2u);
}
