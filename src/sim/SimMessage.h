#pragma once
// A received simulator message seen through the number of bytes it really holds. Every field read is
// checked against that count, so a message that claims more than it carries is never read past its end.

#include "sim/SimRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel {

class TSimMessage {
public:
    // The readable size is the library's byte count bounded by the size the header claims. A count of 0
    // means the library reported none: the header's size is trusted then, and the buffer must hold at
    // least the 12-byte header and dwSize bytes. A message without a full header is not Valid.
    TSimMessage(const TSimConnectRecv* msg, uint32_t cbData) : FCbData(cbData)
    {
        if (msg == nullptr || (cbData != 0 && cbData < sizeof(TSimConnectRecv)))
            return;
        TSimConnectRecv header;
        std::memcpy(&header, msg, sizeof header);
        const uint32_t readable = cbData != 0 && cbData < header.dwSize ? cbData : header.dwSize;
        if (readable < sizeof(TSimConnectRecv))
            return;
        FBytes = reinterpret_cast<const unsigned char*>(msg);
        FSize = readable;
        FDwSize = header.dwSize;
        FDwId = header.dwID;
    }

    bool Valid() const { return FBytes != nullptr; }
    uint32_t Size() const { return FSize; }
    uint32_t DwSize() const { return FDwSize; }
    uint32_t DwId() const { return FDwId; }
    uint32_t CbData() const { return FCbData; }
    const unsigned char* Bytes() const { return FBytes; }

    // True when the message holds offset + length bytes.
    bool Holds(uint32_t offset, uint32_t length) const { return offset <= FSize && length <= FSize - offset; }
    // Readers of fields the caller has checked with Holds.
    uint32_t U32(uint32_t offset) const
    {
        uint32_t v;
        std::memcpy(&v, FBytes + offset, sizeof v);
        return v;
    }
    float F32(uint32_t offset) const
    {
        float v;
        std::memcpy(&v, FBytes + offset, sizeof v);
        return v;
    }
    // Copies what the message holds from offset on, at most capacity bytes; returns the count copied.
    std::size_t CopyFrom(uint32_t offset, void* dest, std::size_t capacity) const
    {
        if (offset >= FSize)
            return 0;
        std::size_t n = FSize - offset;
        if (n > capacity)
            n = capacity;
        std::memcpy(dest, FBytes + offset, n);
        return n;
    }
    // Length of the text at offset: up to the first zero byte, at most maxLength bytes, within the message.
    std::size_t TextLength(uint32_t offset, std::size_t maxLength) const
    {
        if (offset >= FSize)
            return 0;
        std::size_t n = FSize - offset;
        if (n > maxLength)
            n = maxLength;
        const void* zero = std::memchr(FBytes + offset, 0, n);
        return zero ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - (FBytes + offset)) : n;
    }

private:
    const unsigned char* FBytes = nullptr;
    uint32_t FSize = 0;
    uint32_t FDwSize = 0;
    uint32_t FDwId = 0;
    uint32_t FCbData = 0;
};

} // namespace vantrel
