#pragma once
// One fuzz input turned into one simulator message handed to the dispatcher, with every handler and
// a debug handler attached. The message always lives in a heap buffer of exactly the size the
// dispatcher may read, so an address sanitizer catches any read past it.

#include "platform/Clock.h"
#include "sim/SimConnectManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vantrel::fuzz {

class TFuzzClock final : public IClock {
public:
    uint64_t TickMs() override { return FTick += 7; }
    TLocalDateTime LocalNow() override { return {}; }

private:
    uint64_t FTick = 1000;
};

// Keeps the handlers busy with what they receive, so the texts and records are really read.
struct TFuzzSink {
    std::size_t Bytes = 0;
    void Take(const std::string& s) { Bytes += s.size(); }
};

inline void AttachHandlers(TSimConnectManager& m, TFuzzSink& sink)
{
    m.OnAircraftData = [&sink](const TAircraftSample& d) {
        sink.Take(std::string(d.Title()));
        sink.Take(std::string(d.PayloadStationName(14)));
        sink.Bytes += d.Latitude > 0;
    };
    m.OnTrafficData = [&sink](uint32_t, uint32_t, uint32_t, const TTrafficSample& d) {
        sink.Take(std::string(d.DestinationAirport()));
        sink.Take(std::string(d.Title()));
    };
    m.OnConnection = [&sink](bool, const std::string& s) { sink.Take(s); };
    m.OnFlightPlanPath = [&sink](const std::string& s) { sink.Take(s); };
    m.OnEfbRouteJson = [&sink](const std::string& s) { sink.Take(s); };
    m.OnDebugMessage = [&sink](const std::string& s) { sink.Take(s); };
    m.OnPauseState = [&sink](uint32_t f, bool) { sink.Bytes += f & 1; };
    m.OnCrashState = [&sink](uint32_t f, bool) { sink.Bytes += f & 1; };
    m.OnFlightIntegrity = [&sink](const std::string& s, float) { sink.Take(s); };
}

// Input: one mode byte, then the message bytes. Mode bit 0 set: the library reports no count
// (cbData 0), so the buffer is made to hold the header and dwSize bytes, as that case requires.
// Otherwise cbData is the buffer size, optionally lowered by the second byte to exercise a count
// smaller than the bytes present.
inline void DispatchOne(TSimConnectManager& m, const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return;
    const uint8_t mode = data[0];
    const uint8_t trim = data[1];
    data += 2;
    size -= 2;
    if (mode & 1) {
        uint32_t dwSize = 0;
        if (size >= 4)
            std::memcpy(&dwSize, data, 4);
        if (dwSize > 1 << 16)
            return; // not a size any buffer of ours could honour
        std::size_t length = dwSize < 12 ? 12 : dwSize;
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[length]());
        std::memcpy(buffer.get(), data, size < length ? size : length);
        m.DispatchMessage(reinterpret_cast<const TSimConnectRecv*>(buffer.get()), 0);
    } else {
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size ? size : 1]);
        std::memcpy(buffer.get(), data, size);
        uint32_t cbData = static_cast<uint32_t>(size);
        if ((mode & 2) && trim < cbData)
            cbData = trim;
        if (cbData == 0)
            return; // 0 would mean "trust dwSize", which this buffer does not honour
        m.DispatchMessage(reinterpret_cast<const TSimConnectRecv*>(buffer.get()), cbData);
    }
}

} // namespace vantrel::fuzz
