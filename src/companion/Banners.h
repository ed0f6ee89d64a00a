#pragma once
// Texts of the top bar's telemetry and clock banners, and the accent colour by name. They are written
// into a caller's buffer because they are rebuilt on every sample and every pump tick.

#include "companion/ShellView.h"
#include "records/LandingFigures.h"
#include "sim/AircraftSample.h"

#include <cstddef>
#include <string_view>

namespace vantrel {

// Room for the longest banner text.
constexpr std::size_t kBannerTextSize = 256;

// "ALT %.0f ft   ·   GS %.0f kt   ·   IAS %.0f kt   ·   HDG %.0f°", followed on the ground, once a
// landing is measured, by the touchdown rate and the two scores.
std::string_view FormatTelemetryBanner(char (&buf)[kBannerTextSize], const TAircraftSample& data,
                                       const TLandingFigures& landing);

// "UTC hh:mm:ss  |  LOCAL hh:mm:ss" from the sample's seconds of the day, or dashes without a sample.
std::string_view FormatClockBanner(char (&buf)[kBannerTextSize], bool hasData, double zuluSeconds, double localSeconds);

// Accent colour for a personalisation name, compared without regard to case; cyan for any other name.
TColor AccentColour(std::string_view name);

} // namespace vantrel
