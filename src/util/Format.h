#pragma once
// The %-format notation of the system's texts: %d, %s, %f/%.Nf, %.Nd (zero-padded to N digits),
// widths (padding with blanks, or zeros when the width starts with 0), %+ for an explicit sign,
// %x in upper-case hexadecimal, %% for a percent sign.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace vantrel {

class TFormatArg {
public:
    TFormatArg(int v) : FValue(int64_t(v)) {}
    TFormatArg(long v) : FValue(int64_t(v)) {}
    TFormatArg(long long v) : FValue(int64_t(v)) {}
    TFormatArg(unsigned v) : FValue(uint64_t(v)) {}
    TFormatArg(unsigned long v) : FValue(uint64_t(v)) {}
    TFormatArg(unsigned long long v) : FValue(uint64_t(v)) {}
    TFormatArg(double v) : FValue(v) {}
    TFormatArg(float v) : FValue(double(v)) {}
    TFormatArg(const char* v) : FValue(std::string_view(v)) {}
    TFormatArg(std::string_view v) : FValue(v) {}
    TFormatArg(const std::string& v) : FValue(std::string_view(v)) {}
    const std::variant<int64_t, uint64_t, double, std::string_view>& Value() const { return FValue; }

private:
    std::variant<int64_t, uint64_t, double, std::string_view> FValue;
};

// Formats; a directive without a matching argument, or of the wrong kind, raises EVantrelError.
// %x of a negative 32-bit value writes its 32-bit two's complement (HRESULTs).
std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args);

} // namespace vantrel
