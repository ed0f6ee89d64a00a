#pragma once
// Messages waiting for the next dispatch, packed into one reusable byte buffer (8-byte aligned starts),
// so steady running allocates nothing.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vantrel::standin {

class TMessageQueue {
public:
    // Room for a message of `size` bytes, zero-filled, with its header written. The pointer stays valid
    // until the next Append.
    uint8_t* Append(uint32_t size, uint32_t kind)
    {
        const size_t start = (FUsed + 7) & ~size_t(7);
        if (start + size > FBytes.size())
            FBytes.resize(std::max(FBytes.size() * 2, start + size + 4096));
        uint8_t* p = FBytes.data() + start;
        std::memset(p, 0, size);
        const uint32_t header[3] = {size, 1, kind};
        std::memcpy(p, header, sizeof header);
        FUsed = start + size;
        ++FCount;
        return p;
    }

    bool Empty() const { return FCount == 0; }
    size_t Count() const { return FCount; }
    void Clear()
    {
        FUsed = 0;
        FCount = 0;
    }
    void Swap(TMessageQueue& other)
    {
        FBytes.swap(other.FBytes);
        std::swap(FUsed, other.FUsed);
        std::swap(FCount, other.FCount);
    }

    // Calls fn(pointer, size) for each message in order; fn returns false to stop.
    template <class F>
    void ForEach(F&& fn)
    {
        size_t pos = 0;
        for (size_t i = 0; i < FCount; ++i) {
            pos = (pos + 7) & ~size_t(7);
            uint8_t* p = FBytes.data() + pos;
            uint32_t size;
            std::memcpy(&size, p, 4);
            if (!fn(p, size))
                return;
            pos += size;
        }
    }

private:
    std::vector<uint8_t> FBytes;
    size_t FUsed = 0;
    size_t FCount = 0;
};

} // namespace vantrel::standin
