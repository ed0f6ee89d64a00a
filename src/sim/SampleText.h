#pragma once
// The text fields of the decoded simulator samples: held in UTF-8 inside the sample itself.

#include "util/Codepage.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vantrel {

// A text field of SourceBytes bytes of the simulator's 8-bit code page, held in UTF-8: one such byte
// takes at most three bytes of UTF-8, so the whole field always fits.
template <std::size_t SourceBytes>
class TSampleText {
public:
    static constexpr std::size_t kCapacity = kUtf8BytesPerAnsiByte * SourceBytes;

    std::string_view View() const { return std::string_view(FBytes, FSize); }
    // Keeps a UTF-8 text as it is, cut at the capacity.
    void Assign(std::string_view utf8)
    {
        FSize = static_cast<uint16_t>(utf8.size() < kCapacity ? utf8.size() : kCapacity);
        std::memcpy(FBytes, utf8.data(), FSize);
        FBytes[FSize] = '\0';
    }
    // Decodes the field's bytes up to the first zero or the end of the array.
    void DecodeAnsi(const char (&field)[SourceBytes])
    {
        FSize = static_cast<uint16_t>(AnsiToUtf8Into(field, SourceBytes, FBytes));
        FBytes[FSize] = '\0';
    }

private:
    uint16_t FSize = 0;
    char FBytes[kCapacity + 1] = {};
};

} // namespace vantrel
