#pragma once
// Fixed-point texts of figures as the system shows them: the value taken at 15 significant digits and
// rounded half away from zero (printf alone rounds the binary value, so 0.125 with two decimals would
// give 0.12 instead of 0.13). No string is built: the per-sample texts stay allocation-free.

namespace vantrel {

// The value to hand to a "%.Nf" directive (N = decimals, 0 to 6) so that it prints the system's
// rounding. Any value not next to a half is returned unchanged.
double DisplayValue(double value, int decimals = 0);

} // namespace vantrel
