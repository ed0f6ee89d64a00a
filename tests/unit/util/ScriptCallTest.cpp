/*
 * Specifies JsEscape and the TScriptCall builder, which chains typed arguments into the text of
 * one JavaScript call ending in ");". Commas between arguments and object members are inserted
 * automatically. Object keys stay bare, strings are quoted and escaped, and numbers take the
 * general form, as 1E15 or -1E-5.
 */
#include "util/ScriptCall.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vantrel;

TEST(JsEscape, OnlyTheListedCharactersChange)
{
    const struct {
        const char* In;
        const char* Expected;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\\b", "a\\\\b"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"\\\"", "\\\\\\\""},
        {"l1\r\nl2\tx", "l1  l2 x"},
        {"é'<>/\x01", "é'<>/\x01"},
    };
    // Only backslash and double quote gain a backslash. CR, LF and tab each turn into one space,
    // so CRLF becomes two, and every other character is left as is.
    for (const auto& c : cases)
        EXPECT_EQ(JsEscape(c.In), c.Expected) << c.In;
}

TEST(TScriptCall, CallTexts)
{
    EXPECT_EQ(TScriptCall("x").Text(), "x();");
    EXPECT_EQ(TScriptCall("setAeroLayerState").Str("atclist").Bool(true).Text(),
              R"(setAeroLayerState("atclist",true);)");
    EXPECT_EQ(TScriptCall("updateAircraft")
                  .BeginObject()
                  .Key("lat")
                  .Num(48.5)
                  .Key("lon")
                  .Num(2)
                  .Key("title")
                  .Str("A \"B\"")
                  .EndObject()
                  .Text(),
              R"(updateAircraft({lat:48.5,lon:2,title:"A \"B\""});)");
    EXPECT_EQ(TScriptCall("configureGoogleMaps").Str("").Int(3).Text(), R"(configureGoogleMaps("",3);)");
    // Raw inserts its text verbatim, without quotes.
    EXPECT_EQ(TScriptCall("setEfbRoute").Raw("null").Text(), "setEfbRoute(null);");
    EXPECT_EQ(TScriptCall("setFlightPlan").Raw("[]").Str("VOL LIBRE - aucun plan de vol actif").Text(),
              R"(setFlightPlan([],"VOL LIBRE - aucun plan de vol actif");)");
    EXPECT_EQ(TScriptCall("setAircraftTrack")
                  .BeginArray()
                  .BeginArray()
                  .Num(48.1)
                  .Num(2.5)
                  .EndArray()
                  .BeginArray()
                  .Num(-0.00001)
                  .Num(1e15)
                  .EndArray()
                  .EndArray()
                  .Text(),
              "setAircraftTrack([[48.1,2.5],[-1E-5,1E15]]);");
    // Unlike Str, QuoteOnlyStr escapes the double quote but leaves a backslash alone. Nested
    // objects still get commas between their members.
    EXPECT_EQ(TScriptCall("setDirectRoute")
                  .BeginObject()
                  .Key("depId")
                  .QuoteOnlyStr("LF\\PG\"")
                  .Key("o")
                  .BeginObject()
                  .Key("a")
                  .Int(-1)
                  .EndObject()
                  .Key("depLat")
                  .Num(49.0097)
                  .EndObject()
                  .Text(),
              R"(setDirectRoute({depId:"LF\PG\"",o:{a:-1},depLat:49.0097});)");
}

TEST(TScriptCall, NonFiniteNumbersStayValidScript)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Non-finite values are written as the JavaScript literals NaN and Infinity, and negative zero
    // keeps its sign.
    EXPECT_EQ(TScriptCall("f").Num(nan).Num(inf).Num(-inf).Num(-0.0).Text(), "f(NaN,Infinity,-Infinity,-0);");
}
