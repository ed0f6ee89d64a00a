#pragma once
// A map browser that records every call it is handed while its page is ready, and shows the address
// a test sets.

#include "map/MapBrowser.h"

#include <string>
#include <vector>

namespace vantrel::test {

class TRecordingMapBrowser final : public IMapBrowser {
public:
    bool Ready() const override { return FExists && FReady; }
    void RunScript(std::string_view script) override { FCalls.emplace_back(script); }
    bool Exists() const override { return FExists; }
    std::string CurrentUrl() const override { return FUrl; }

    // The calls whose function is `name`, in order.
    std::vector<std::string> CallsTo(std::string_view name) const
    {
        std::vector<std::string> out;
        for (const std::string& c : FCalls)
            if (c.size() > name.size() && c.compare(0, name.size(), name) == 0 && c[name.size()] == '(')
                out.push_back(c);
        return out;
    }

    bool FExists = true;
    bool FReady = true;
    std::string FUrl;
    std::vector<std::string> FCalls;
};

} // namespace vantrel::test
