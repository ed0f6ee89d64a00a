#include "util/DisplayNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vantrel {

double DisplayValue(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    static constexpr double kScale[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const int n = decimals < 0 ? 0 : (decimals > 6 ? 6 : decimals);
    const double scaled = std::fabs(value) * kScale[n];
    if (scaled < 1e9 && std::fabs(scaled - std::floor(scaled) - 0.5) > 1e-6)
        return value;
    // Next to a half: the 15-digit decimal form decides, then a nudge of a few units in the last place
    // away from zero puts a true half on the side printf must round to.
    char sci[32];
    std::snprintf(sci, sizeof sci, "%.14e", value);
    const double decimal = std::strtod(sci, nullptr);
    return decimal + std::copysign(std::fabs(decimal) * 4e-16, decimal);
}

} // namespace vantrel
