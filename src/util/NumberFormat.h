#pragma once
// Numbers as the system writes them in files, JSON documents and script calls: the invariant general
// decimal form ("." separator, no thousands separator, at most 15 significant digits, trailing zeros
// dropped, exponent form such as 1E-5 only below 0.0001 or from 15 integer digits on).

#include <cstdint>
#include <string>

namespace vantrel {

std::string FormatGeneral(double value);
// Appends to out without a temporary string (hot paths).
void AppendGeneral(std::string& out, double value);
// Room for any number in the general form.
constexpr int kGeneralTextSize = 48;
// Writes the general form into buf; returns its length.
int WriteGeneralText(char (&buf)[kGeneralTextSize], double value);
// Nearest integer, ties to even (77.5 -> 78, 84.5 -> 84).
int64_t RoundHalfEven(double value);

} // namespace vantrel
