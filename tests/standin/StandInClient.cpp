#include "StandInClient.h"

#include <dlfcn.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace standin_test {

namespace {

template <class T>
void Resolve(void* lib, T& fn, const char* name)
{
    // Throws instead of leaving a null pointer, so a missing export fails when the library loads
    // rather than crashing at the first call.
    fn = reinterpret_cast<T>(dlsym(lib, name));
    if (!fn)
        throw std::runtime_error(std::string("missing export ") + name);
}

void Collect(void* msg, uint32_t cbData, void* ctx)
{
    auto* out = static_cast<std::vector<TMessage>*>(ctx);
    uint32_t size;
    // The message's length is taken from its own first four bytes, and that many bytes are copied.
    // The callback's cbData is kept separately so tests can check that the two agree.
    std::memcpy(&size, msg, 4);
    TMessage m;
    m.Bytes.assign(static_cast<uint8_t*>(msg), static_cast<uint8_t*>(msg) + size);
    m.CbData = cbData;
    out->push_back(std::move(m));
}

} // namespace

const TLib& Lib()
{
    // Built once on first use. If dlopen or a lookup throws, the exception reaches the caller and
    // the next call tries again. The handle is never closed.
    static const TLib lib = [] {
        void* h = dlopen(STANDIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!h)
            throw std::runtime_error(dlerror());
        TLib l;
        Resolve(h, l.Open, "SimConnect_Open");
        Resolve(h, l.Close, "SimConnect_Close");
        Resolve(h, l.AddToDataDefinition, "SimConnect_AddToDataDefinition");
        Resolve(h, l.RequestDataOnSimObject, "SimConnect_RequestDataOnSimObject");
        Resolve(h, l.RequestDataOnSimObjectType, "SimConnect_RequestDataOnSimObjectType");
        Resolve(h, l.RequestSystemState, "SimConnect_RequestSystemState");
        Resolve(h, l.SubscribeToSystemEvent, "SimConnect_SubscribeToSystemEvent");
        Resolve(h, l.MapClientEventToSimEvent, "SimConnect_MapClientEventToSimEvent");
        Resolve(h, l.TransmitClientEvent, "SimConnect_TransmitClientEvent");
        Resolve(h, l.SubscribeToCommBusEvent, "SimConnect_SubscribeToCommBusEvent");
        Resolve(h, l.CallDispatch, "SimConnect_CallDispatch");
        return l;
    }();
    return lib;
}

void SetSimEnv(const std::string& scenarioPath, const std::string& clock)
{
    if (scenarioPath.empty())
        unsetenv("VANTREL_SIM_SCENARIO");
    else
        setenv("VANTREL_SIM_SCENARIO", scenarioPath.c_str(), 1);
    setenv("VANTREL_SIM_CLOCK", clock.c_str(), 1);
    // Removed so that a frame setting left in this process by an earlier caller does not carry
    // into the next open.
    unsetenv("VANTREL_SIM_FRAME_MS");
}

std::string WriteScenario(const std::string& json)
{
    char path[] = "/tmp/standin_scenario_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        throw std::runtime_error("mkstemp failed");
    close(fd);
    std::ofstream(path) << json;
    return path;
}

std::vector<TMessage> Dispatch(void* handle, int32_t* hr)
{
    std::vector<TMessage> out;
    const int32_t r = Lib().CallDispatch(handle, &Collect, &out);
    if (hr)
        *hr = r;
    return out;
}

int32_t Define(void* handle, uint32_t defineId, const std::vector<TDatum>& data)
{
    for (const auto& d : data) {
        const int32_t hr = Lib().AddToDataDefinition(handle, defineId, d.Name, d.Units, d.Type, 0.0f, 0xFFFFFFFFu);
        // Stops at the first refused datum; the datums before it stay declared under defineId.
        if (hr < 0)
            return hr;
    }
    return 0;
}

} // namespace standin_test
