#include "util/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

using namespace vantrel;

namespace {

// Within one unit in the last place of the C library's result: the right function, the right argument
// order, the right quadrant and sign. Arguments stay below a few thousand radians, where every C library
// (x87 sines included) is that close.
struct TAgreeCase {
    const char* Name;
    std::function<double()> Ours;
    std::function<double()> Library;
};

const TAgreeCase kAgreeCases[] = {
    {"sin 0", [] { return math::Sin(0.0); }, [] { return std::sin(0.0); }},
    {"sin -1e-9", [] { return math::Sin(-1e-9); }, [] { return std::sin(-1e-9); }},
    {"sin 0.7", [] { return math::Sin(0.7); }, [] { return std::sin(0.7); }},
    {"sin 3.14159", [] { return math::Sin(3.14159); }, [] { return std::sin(3.14159); }},
    {"sin -1000", [] { return math::Sin(-1000.0); }, [] { return std::sin(-1000.0); }},
    {"cos 0", [] { return math::Cos(0.0); }, [] { return std::cos(0.0); }},
    {"cos 0.7", [] { return math::Cos(0.7); }, [] { return std::cos(0.7); }},
    {"cos -2.5", [] { return math::Cos(-2.5); }, [] { return std::cos(-2.5); }},
    {"cos 1000", [] { return math::Cos(1000.0); }, [] { return std::cos(1000.0); }},
    {"tan 0.05", [] { return math::Tan(0.05); }, [] { return std::tan(0.05); }},
    {"tan -0.52", [] { return math::Tan(-0.52); }, [] { return std::tan(-0.52); }},
    {"tan 1.5", [] { return math::Tan(1.5); }, [] { return std::tan(1.5); }},
    {"asin 0.3", [] { return math::Asin(0.3); }, [] { return std::asin(0.3); }},
    {"asin -0.99", [] { return math::Asin(-0.99); }, [] { return std::asin(-0.99); }},
    {"asin 1", [] { return math::Asin(1.0); }, [] { return std::asin(1.0); }},
    {"atan2 1, 2", [] { return math::Atan2(1.0, 2.0); }, [] { return std::atan2(1.0, 2.0); }},
    {"atan2 1, -2", [] { return math::Atan2(1.0, -2.0); }, [] { return std::atan2(1.0, -2.0); }},
    {"atan2 -1, -2", [] { return math::Atan2(-1.0, -2.0); }, [] { return std::atan2(-1.0, -2.0); }},
    {"atan2 -3, 0.5", [] { return math::Atan2(-3.0, 0.5); }, [] { return std::atan2(-3.0, 0.5); }},
    {"atan2 0, -1", [] { return math::Atan2(0.0, -1.0); }, [] { return std::atan2(0.0, -1.0); }},
    {"atan2 -0, -1", [] { return math::Atan2(-0.0, -1.0); }, [] { return std::atan2(-0.0, -1.0); }},
    {"hypot 3, 4", [] { return math::Hypot(3.0, 4.0); }, [] { return std::hypot(3.0, 4.0); }},
    {"hypot -0.002, 7", [] { return math::Hypot(-0.002, 7.0); }, [] { return std::hypot(-0.002, 7.0); }},
    {"hypot 1e300, 1e300", [] { return math::Hypot(1e300, 1e300); }, [] { return std::hypot(1e300, 1e300); }},
};

// The same bits on every system, for arguments where the C libraries of Linux and Windows do not agree:
// here glibc rounds each of them to the other neighbour. A build that reached the system's function, or
// that fused or reordered the implementation's operations, fails here.
struct TBitsCase {
    const char* Name;
    double Value;
    double Expected;
};

const TBitsCase kBitsCases[] = {
    {"sin", math::Sin(0x1.c0e90bcfcb395p-4), 0x1.c0031eeddea55p-4},
    {"cos", math::Cos(-0x1.9be29bbaf44aep-2), 0x1.d723197f504a6p-1},
    {"tan", math::Tan(-0x1.d464ee8e3a9f7p-1), -0x1.4c9d8b251eb1fp+0},
    {"asin", math::Asin(0x1.15f0905375b29p-1), 0x1.25cccc7a42d8ep-1},
    {"atan2", math::Atan2(0x1.0ef578b3548c6p-1, -0x1.f552112ac65e4p-1), 0x1.52b2bf2453984p+1},
    {"hypot", math::Hypot(-0x1.8c70ac29598acp+6, 0x1.29b355eb798f5p+3), 0x1.8e2ecc91a201cp+6},
    // A large argument, reduced with the full 2/pi: correctly rounded.
    {"sin 1e22", math::Sin(1e22), -0x1.b453ab76bf397p-1},
    {"cos 1e22", math::Cos(1e22), 0x1.0be2cef01c8f4p-1},
};

std::string Hex(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

} // namespace

TEST(Math, AgreesWithTheCLibraryToTheLastPlace)
{
    for (const TAgreeCase& c : kAgreeCases) {
        const double ours = c.Ours(), library = c.Library();
        EXPECT_GE(ours, std::nextafter(library, -INFINITY)) << c.Name << ": " << Hex(ours) << " / " << Hex(library);
        EXPECT_LE(ours, std::nextafter(library, INFINITY)) << c.Name << ": " << Hex(ours) << " / " << Hex(library);
        EXPECT_EQ(std::signbit(ours), std::signbit(library)) << c.Name;
    }
}

TEST(Math, GivesTheSameBitsOnEverySystem)
{
    for (const TBitsCase& c : kBitsCases)
        EXPECT_EQ(Hex(c.Value), Hex(c.Expected)) << c.Name;
}
