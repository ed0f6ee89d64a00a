#pragma once
// Raw simulator messages built byte by byte for the dispatch tests.

#include "sim/SimRecords.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {

class TMsg {
public:
    // A message of kind id whose header claims dwSize bytes; the buffer holds bufferSize bytes
    // (dwSize when not given).
    TMsg(uint32_t id, uint32_t dwSize, uint32_t bufferSize = 0) : FBytes(bufferSize ? bufferSize : dwSize, 0)
    {
        if (FBytes.size() < 12)
            FBytes.resize(12);
        U32(0, dwSize).U32(4, 1).U32(8, id);
    }
    TMsg& U32(std::size_t off, uint32_t v) { return Put(off, &v, sizeof v); }
    TMsg& F32(std::size_t off, float v) { return Put(off, &v, sizeof v); }
    TMsg& F64(std::size_t off, double v) { return Put(off, &v, sizeof v); }
    TMsg& Text(std::size_t off, const std::string& s) { return Put(off, s.data(), s.size()); }
    TMsg& Fill(std::size_t off, std::size_t n, unsigned char b)
    {
        if (off + n > FBytes.size())
            throw std::out_of_range("fill outside the test message buffer");
        std::memset(FBytes.data() + off, b, n);
        return *this;
    }
    const TSimConnectRecv* Ptr() const { return reinterpret_cast<const TSimConnectRecv*>(FBytes.data()); }
    uint32_t BufferSize() const { return static_cast<uint32_t>(FBytes.size()); }
    const std::vector<unsigned char>& Bytes() const { return FBytes; }

private:
    TMsg& Put(std::size_t off, const void* p, std::size_t n)
    {
        if (off + n > FBytes.size())
            throw std::out_of_range("field outside the test message buffer");
        std::memcpy(FBytes.data() + off, p, n);
        return *this;
    }
    std::vector<unsigned char> FBytes;
};

// Kind 8 object data for a request, record bytes from offset 40.
inline TMsg ObjectData(uint32_t request, uint32_t objectId, uint32_t recordSize, uint32_t entry = 1, uint32_t outOf = 1)
{
    TMsg m(8, 40 + recordSize);
    m.U32(12, request).U32(16, objectId).U32(28, entry).U32(32, outOf);
    return m;
}

inline TMsg Event(uint32_t eventId, uint32_t data)
{
    return TMsg(4, 24).U32(16, eventId).U32(20, data);
}

inline TMsg Frame(float rate, uint32_t eventId = 213)
{
    return TMsg(7, 32).U32(16, eventId).F32(28, rate);
}

// A CommBus message (kind 45 unless told) carrying text at offset 32.
inline TMsg CommBus(uint32_t event, uint32_t entry, uint32_t outOf, const std::string& text, uint32_t kind = 45)
{
    TMsg m(kind, 32 + static_cast<uint32_t>(text.size()));
    m.U32(12, 7).U32(16, 9).U32(20, entry).U32(24, outOf).U32(28, event).Text(32, text);
    return m;
}

} // namespace vantrel::test
