#pragma once
// The script calls waiting for the map page, sent as one script once the page has run the previous one.
// A page slower than the sample feed thus gets fewer, larger scripts instead of a backlog of thousands,
// and a call that replaces a whole panel's state drops its earlier waiting copy: the page ends in the
// same state, it just skips the intermediate ones it could not have shown in time anyway.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

class TMapScriptQueue {
public:
    TMapScriptQueue() { FWaiting.fill(kNone); }
    void Add(std::string_view script);
    bool Empty() const { return FLive == 0; }
    // The waiting calls as one script, in their order, each in its own guard so a call that throws
    // does not stop the ones after it (its error still reaches the page's console), ending in the
    // value 1; the queue is emptied but keeps its buffers.
    const std::string& Take();

    static constexpr size_t kReplacingKinds = 5;

private:
    static constexpr size_t kNone = size_t(-1);
    struct TEntry {
        bool Live = false;
        std::string Text;
    };
    std::vector<TEntry> FEntries;
    // Per replacing call, the index of its waiting copy (kNone when none waits).
    std::array<size_t, kReplacingKinds> FWaiting;
    size_t FCount = 0;
    size_t FLive = 0;
    std::string FBatch;
};

} // namespace vantrel
