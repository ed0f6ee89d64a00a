/*
 * Specifies the printf-like Format, which takes a format string and a braced list of mixed values.
 * It covers the integer, hexadecimal, string and fixed-decimal directives with their flags, width
 * and precision, conversion between numeric kinds, and the EVantrelError raised for each misuse
 * listed.
 */
#include "util/Format.h"
#include "util/Errors.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(Format, Directives)
{
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%d", {-42}), "-42");
    // Precision on %d is a minimum digit count, zero-padded after the sign, so -7 with .3 gives
    // -007.
    EXPECT_EQ(Format("%.2d", {5}), "05");
    EXPECT_EQ(Format("%.3d", {-7}), "-007");
    EXPECT_EQ(Format("%2.2d", {5}), "05");
    EXPECT_EQ(Format("%5d|", {42}), "   42|");
    EXPECT_EQ(Format("%-5d|", {42}), "42   |");
    EXPECT_EQ(Format("%05d", {-42}), "-0042");
    EXPECT_EQ(Format("%+d", {7}), "+7");
    EXPECT_EQ(Format("%+d", {-7}), "-7");
    EXPECT_EQ(Format("%u", {4000000000u}), "4000000000");
    // A negative value under %x is shown as its 32-bit two's complement, in upper-case digits.
    EXPECT_EQ(Format("0x%.8x", {-2147467259}), "0x80004005");
    EXPECT_EQ(Format("0x%.8x", {255}), "0x000000FF");
    EXPECT_EQ(Format("%x", {0xBEEF}), "BEEF");
    EXPECT_EQ(Format("%s et %s", {"a", std::string("b")}), "a et b");
    EXPECT_EQ(Format("%6s|%-6s|", {"ab", "cd"}), "    ab|cd    |");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("PAUSE SIM - ANNULATION %d:%2.2d", {19, 7}), "PAUSE SIM - ANNULATION 19:07");
    EXPECT_EQ(Format("%.2d:%.2d:%.2d", {1, 2, 30}), "01:02:30");
}

TEST(Format, FixedDecimals)
{
    // Without a precision, %f keeps two decimals. Halves round away from zero, even for 1.005,
    // whose double lies just below the half.
    EXPECT_EQ(Format("%f", {1.5}), "1.50");
    EXPECT_EQ(Format("%.0f", {2.5}), "3");
    EXPECT_EQ(Format("%.0f", {-2.5}), "-3");
    EXPECT_EQ(Format("%.0f", {0.4}), "0");
    EXPECT_EQ(Format("%.2f", {0.125}), "0.13");
    EXPECT_EQ(Format("%.2f", {1.005}), "1.01");
    EXPECT_EQ(Format("%.3f", {1.0}), "1.000");
    EXPECT_EQ(Format("%.1f", {9.96}), "10.0");
    EXPECT_EQ(Format("%.2f", {0.004}), "0.00");
    EXPECT_EQ(Format("%.2f", {123456.789}), "123456.79");
    EXPECT_EQ(Format("%+.0f", {152.4}), "+152");
    EXPECT_EQ(Format("%+.0f", {-152.6}), "-153");
    EXPECT_EQ(Format("%+.0f", {0.0}), "+0");
    EXPECT_EQ(Format("%03.0f", {7.2}), "007");
    EXPECT_EQ(Format("%03.0f", {359.6}), "360");
    EXPECT_EQ(Format("SIM RATE %.3fx", {2.0}), "SIM RATE 2.000x");
}

TEST(Format, MixedKindsAreConverted)
{
    // A double under %d is rounded, not truncated, so 2.6 gives 3.
    EXPECT_EQ(Format("%d", {2.6}), "3");
    EXPECT_EQ(Format("%.1f", {3}), "3.0");
}

TEST(Format, InvalidUseRaises)
{
    EXPECT_THROW(Format("%d %d", {1}), EVantrelError);
    EXPECT_THROW(Format("%s", {}), EVantrelError);
    EXPECT_THROW(Format("%d", {"texte"}), EVantrelError);
    EXPECT_THROW(Format("%s", {3}), EVantrelError);
    EXPECT_THROW(Format("abc %", {1}), EVantrelError);
    EXPECT_THROW(Format("%q", {1}), EVantrelError);
    try {
        Format("%d", {});
        FAIL() << "no error raised";
    } catch (const EVantrelError& e) {
        // Calling rfind at position 0 tests that the message starts with the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Format invalide : ", 0), 0u) << e.what();
    }
}
