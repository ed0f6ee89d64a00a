/*
 * Pins the conversions between Windows-1252, UTF-8 and UTF-16LE by expected outputs, including
 * what each one does with a byte or character it cannot map.
 */
#include "util/Codepage.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Codepage, AnsiToUtf8)
{
    // The length bounds the input, and conversion also stops at the first NUL inside it.
    EXPECT_EQ(AnsiToUtf8("A320\0garbage", 12), "A320");
    EXPECT_EQ(AnsiToUtf8("ABCDEF", 3), "ABC");
    EXPECT_EQ(AnsiToUtf8("\x80\x8A\x9C\x9F", 4), "€ŠœŸ");
    EXPECT_EQ(AnsiToUtf8("\x81\x8D", 2), "\xC2\x81\xC2\x8D");
    EXPECT_EQ(AnsiToUtf8("Caf\xE9 \xA0\xFF", 7), "Café \xC2\xA0ÿ");
}

TEST(Codepage, Utf8ToAnsi)
{
    EXPECT_EQ(Utf8ToAnsi("Café €"), "Caf\xE9 \x80");
    EXPECT_EQ(Utf8ToAnsi("Ÿœ"), "\x9F\x9C");
    // Each character outside the code page becomes one question mark, not one per UTF-8 byte.
    EXPECT_EQ(Utf8ToAnsi("日本"), "??");
    EXPECT_EQ(Utf8ToAnsi("a\xFFz"), "a?z");
    // Every Windows-1252 byte survives the round trip.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(Codepage, Utf16)
{
    const std::string text = "Aé€\xF0\x9F\x98\x80";
    const std::string le = Utf8ToUtf16Le(text);
    EXPECT_EQ(le, std::string("A\0\xE9\0\xAC\x20\x3D\xD8\x00\xDE", 10));
    EXPECT_EQ(Utf16LeToUtf8(le), text);
    EXPECT_EQ(Utf16LeToUtf8(std::string("\x3D\xD8"
                                        "A\0",
                                        4)),
              "\xEF\xBF\xBD"
              "A"); // lone surrogate
}
