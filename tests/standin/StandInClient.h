#pragma once
// A minimal client of the stand-in library for tests: loads it at run time, calls the exported functions
// and keeps each delivered message as raw bytes, read back by byte offset.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace standin_test {

struct TMessage {
    std::vector<uint8_t> Bytes;
    uint32_t CbData = 0;
    uint32_t Kind() const { return U32(8); }
    uint32_t Size() const { return U32(0); }
    uint32_t U32(size_t off) const
    {
        uint32_t v = 0;
        if (off + 4 <= Bytes.size())
            std::memcpy(&v, Bytes.data() + off, 4);
        return v;
    }
    float F32(size_t off) const
    {
        float v = 0;
        if (off + 4 <= Bytes.size())
            std::memcpy(&v, Bytes.data() + off, 4);
        return v;
    }
    double F64(size_t off) const
    {
        double v = 0;
        if (off + 8 <= Bytes.size())
            std::memcpy(&v, Bytes.data() + off, 8);
        return v;
    }
    std::string Text(size_t off, size_t len) const
    {
        std::string s(reinterpret_cast<const char*>(Bytes.data() + off), len);
        return s.substr(0, s.find('\0'));
    }
};

struct TLib {
    using Recv = void;
    using Proc = void (*)(void*, uint32_t, void*);
    int32_t (*Open)(void**, const char*, void*, uint32_t, void*, uint32_t) = nullptr;
    int32_t (*Close)(void*) = nullptr;
    int32_t (*AddToDataDefinition)(void*, uint32_t, const char*, const char*, uint32_t, float, uint32_t) = nullptr;
    int32_t (*RequestDataOnSimObject)(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                      uint32_t) = nullptr;
    int32_t (*RequestDataOnSimObjectType)(void*, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
    int32_t (*RequestSystemState)(void*, uint32_t, const char*) = nullptr;
    int32_t (*SubscribeToSystemEvent)(void*, uint32_t, const char*) = nullptr;
    int32_t (*MapClientEventToSimEvent)(void*, uint32_t, const char*) = nullptr;
    int32_t (*TransmitClientEvent)(void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
    int32_t (*SubscribeToCommBusEvent)(void*, uint32_t, const char*) = nullptr;
    int32_t (*CallDispatch)(void*, Proc, void*) = nullptr;
};

// The library, loaded once per process.
const TLib& Lib();

// Sets the environment the library reads at open.
void SetSimEnv(const std::string& scenarioPath, const std::string& clock);

// Writes a scenario text to a fresh temporary file and returns its path.
std::string WriteScenario(const std::string& json);

// One dispatch; returns its messages in delivery order.
std::vector<TMessage> Dispatch(void* handle, int32_t* hr = nullptr);

// Declares the given (name, units, type) data under one definition; returns the first negative result or 0.
struct TDatum {
    const char* Name;
    const char* Units;
    uint32_t Type;
};
int32_t Define(void* handle, uint32_t defineId, const std::vector<TDatum>& data);

} // namespace standin_test
