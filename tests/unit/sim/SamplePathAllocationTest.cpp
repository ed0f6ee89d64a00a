// One aircraft sample through the dispatcher must not touch the heap: it arrives every second frame.

#include "SimMessageBuilder.h"

#include "platform/Clock.h"
#include "sim/SimConnectManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// This file replaces the global allocation functions, which g++ mistakes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
thread_local bool gCounting = false;
thread_local int gAllocations = 0;
} // namespace

void* operator new(std::size_t n)
{
    if (gCounting)
        ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace vantrel;

TEST(SamplePath, AircraftSampleDoesNotAllocate)
{
    TSteppedClock clock;
    TSimConnectManager manager{clock};
    double altitude = 0;
    manager.OnAircraftData = [&](const TAircraftSample& d) { altitude = d.Altitude; };
    manager.OnDebugMessage = [&](const std::string&) { altitude = -1; };
    test::TMsg sample = test::ObjectData(1, 0, sizeof(TAircraftData));
    sample.F64(40 + 16, 4500.0).Text(40 + 160, "Airbus A320neo Compagnie a\xE9rienne \x80"); // decoded texts too

    gAllocations = 0;
    gCounting = true;
    manager.DispatchMessage(sample.Ptr(), sample.BufferSize());
    gCounting = false;
    EXPECT_EQ(gAllocations, 0);
    EXPECT_EQ(altitude, 4500.0);

    // The counter does see allocations: a diagnostic line is a string.
    test::TMsg unknown(77, 12);
    gCounting = true;
    manager.DispatchMessage(unknown.Ptr(), unknown.BufferSize());
    gCounting = false;
    EXPECT_GT(gAllocations, 0);
}
