#pragma once
// The map page as the core sees it: whether it has finished loading, and a way to run one script call in
// it. Nothing is ever read back from a call. The window hosts the real page; tests record the calls; the
// headless runner can write them to a file.

#include <string_view>

namespace vantrel {

class IMapPage {
public:
    virtual ~IMapPage() = default;
    // The browser exists and the page has finished loading (FWeb exists and FMapReady).
    virtual bool Ready() const = 0;
    // Fire and forget.
    virtual void RunScript(std::string_view script) = 0;
};

} // namespace vantrel
