/*
 * Fixes the compact text produced by WriteCompactJson. Members keep their insertion order, there
 * is no whitespace, every non-ASCII character is escaped, and numbers keep at most 15 significant
 * digits.
 */
#include "util/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;

TEST(JsonWriter, MembersInInsertionOrderWithoutBlanks)
{
    TJson j = TJson::object();
    j["zulu"] = 1;
    j["alpha"] = TJson::array({1, 2.5, true, nullptr, "x"});
    j["mike"] = TJson::object({{"b", false}, {"a", TJson::array()}});
    j["empty"] = TJson::object();
    EXPECT_EQ(WriteCompactJson(j), R"({"zulu":1,"alpha":[1,2.5,true,null,"x"],"mike":{"b":false,"a":[]},"empty":{}})");
}

TEST(JsonWriter, StringEscapes)
{
    const struct {
        const char* Utf8;
        const char* Expected;
    } cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\r\n\t\x01\x1f", R"("\u000d\u000a\u0009\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"Élodie à l'aéroport", R"("\u00c9lodie \u00e0 l'a\u00e9roport")"},
        {"€", R"("\u20ac")"},
        {"\xF0\x9F\x9B\xAB", R"("\ud83d\udeeb")"}, // U+1F6EB
        {"a\xFFz", R"("a\ufffdz")"},               // invalid byte
        {"\xC3", R"("\ufffd")"},                   // cut sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteCompactJson(TJson(c.Utf8)), c.Expected) << c.Utf8;
    TJson keyed = TJson::object();
    keyed["clé"] = "é";
    EXPECT_EQ(WriteCompactJson(keyed), R"({"cl\u00e9":"\u00e9"})");
}

TEST(JsonWriter, Numbers)
{
    const struct {
        TJson Value;
        const char* Expected;
    } cases[] = {
        {TJson(42), "42"},
        {TJson(-7), "-7"},
        {TJson(uint64_t(18446744073709551615ull)), "18446744073709551615"},
        {TJson(int64_t(-9007199254740993LL)), "-9007199254740993"},
        {TJson(2.0), "2"},
        {TJson(0.1 + 0.2), "0.3"},
        {TJson(-0.0), "-0"},
        {TJson(0.00001), "1E-5"},
        {TJson(48.123456789012345), "48.1234567890123"},
        {TJson(std::nan("")), "null"},
        {TJson(HUGE_VAL), "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteCompactJson(c.Value), c.Expected);
}

TEST(JsonWriter, OutputParsesBackToTheSameDocument)
{
    const std::string text = R"({"b":[1,{"c":"d\u00e9\ud83d\ude00"}],"a":-1.5,"n":null})";
    const TJson j = TJson::parse(text);
    // The input already uses the writer's own escape forms and member order, so writing the parsed
    // document reproduces it byte for byte.
    EXPECT_EQ(WriteCompactJson(j), text);
    EXPECT_EQ(TJson::parse(WriteCompactJson(j)), j);
}
