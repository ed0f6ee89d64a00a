#pragma once
// A map page that is ready from the first tick and writes every script call it is handed to a file,
// one call per line, so that a whole flight can be replayed into the real page.
//
// Line format: the call text as sent, then "\n". A call never holds a line break of its own except
// inside a JSON document inserted as it is (a route from the simulator); there a raw CR or LF can
// only stand between two JSON tokens, so it is written as a blank, which the script reads the same
// way. Splitting the file at "\n" therefore gives the calls back, one per line, in order.

#include "map/MapBrowser.h"

#include <cstdio>
#include <string>

namespace vantrel {

class TMapCallRecorder final : public IMapBrowser {
public:
    TMapCallRecorder() = default;
    ~TMapCallRecorder() override;
    TMapCallRecorder(const TMapCallRecorder&) = delete;
    TMapCallRecorder& operator=(const TMapCallRecorder&) = delete;

    // Creates or empties the file; false when it cannot be written.
    bool Open(const std::string& path);
    // Flushes and closes; false when a write failed at any point.
    bool Close();

    bool Ready() const override { return FFile != nullptr; }
    void RunScript(std::string_view script) override;
    bool Exists() const override { return FFile != nullptr; }
    // The page sends no messages in a recorded run.
    std::string CurrentUrl() const override { return {}; }

    unsigned long long Calls() const { return FCalls; }

private:
    std::FILE* FFile = nullptr;
    std::string FLine; // reused for every call
    unsigned long long FCalls = 0;
    bool FWriteFailed = false;
};

} // namespace vantrel
