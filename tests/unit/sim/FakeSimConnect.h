#pragma once
// The recording stand-in library of fakes/, loaded like the real one and scripted through its
// Fake_* exports.

#include "platform/LibraryLoader.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::test {

class TFakeSimConnect {
public:
    TFakeSimConnect()
    {
        if (!FLib.Load("SimConnectFake.dll"))
            throw std::runtime_error("fake library missing: " + FLib.LastError());
        Bind(FReset, "Fake_Reset");
        Bind(FCalls, "Fake_Calls");
        Bind(FSetOpenResult, "Fake_SetOpenResult");
        Bind(FSetResult, "Fake_SetResult");
        Bind(FQueue, "Fake_QueueMessage");
        Bind(FClearLog, "Fake_ClearLog");
        FReset();
    }
    ~TFakeSimConnect() { FReset(); }

    void SetOpenResult(uint32_t hr) { FSetOpenResult(static_cast<int32_t>(hr)); }
    // Calls of function whose text argument is argument (every call when empty) return hr.
    void SetResult(const char* function, const char* argument, uint32_t hr)
    {
        FSetResult(function, argument, static_cast<int32_t>(hr));
    }
    void Queue(const std::vector<unsigned char>& bytes) { Queue(bytes, static_cast<uint32_t>(bytes.size())); }
    void Queue(const std::vector<unsigned char>& bytes, uint32_t cbData)
    {
        FQueue(bytes.data(), static_cast<uint32_t>(bytes.size()), cbData);
    }
    // Every call made so far, one line each, optionally only those starting with prefix.
    std::vector<std::string> Calls(const std::string& prefix = "") const
    {
        std::vector<std::string> out;
        std::istringstream in(FCalls());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Drops the call log; the session and scripted results stay.
    void ClearCalls() { FClearLog(); }

private:
    template <typename F>
    void Bind(F& slot, const char* name)
    {
        void* p = FLib.Symbol(name);
        if (!p)
            throw std::runtime_error(std::string("fake export missing: ") + name);
        slot = reinterpret_cast<F>(p);
    }

    TLibrary FLib;
    void (*FReset)() = nullptr;
    const char* (*FCalls)() = nullptr;
    void (*FSetOpenResult)(int32_t) = nullptr;
    void (*FSetResult)(const char*, const char*, int32_t) = nullptr;
    void (*FQueue)(const void*, uint32_t, uint32_t) = nullptr;
    void (*FClearLog)() = nullptr;
};

} // namespace vantrel::test
