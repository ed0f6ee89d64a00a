#include "MapScriptQueue.h"

namespace vantrel {

namespace {

// Calls whose argument is the whole state of what they draw: only the last one sent matters.
constexpr std::array<std::string_view, TMapScriptQueue::kReplacingKinds> kReplacingCalls = {
    "setFlightAssistant(",    "setLiveFlightDashboard(", "setTopOfDescent(",
    "setVerticalNavigation(", "setFlightTopBanner(",
};

int ReplacingKind(std::string_view script)
{
    for (size_t i = 0; i < kReplacingCalls.size(); ++i)
        if (script.starts_with(kReplacingCalls[i]))
            return int(i);
    return -1;
}

} // namespace

void TMapScriptQueue::Add(std::string_view script)
{
    const int kind = ReplacingKind(script);
    if (kind >= 0) {
        size_t& waiting = FWaiting[size_t(kind)];
        if (waiting < FCount) {
            FEntries[waiting].Live = false;
            --FLive;
        }
        waiting = FCount;
    }
    if (FCount == FEntries.size())
        FEntries.emplace_back();
    TEntry& e = FEntries[FCount++];
    e.Live = true;
    e.Text.assign(script);
    ++FLive;
}

const std::string& TMapScriptQueue::Take()
{
    FBatch.clear();
    for (size_t i = 0; i < FCount; ++i) {
        const TEntry& e = FEntries[i];
        if (!e.Live)
            continue;
        // The line break ends a call's trailing comment before the guard closes.
        FBatch += "try{";
        FBatch += e.Text;
        FBatch += "\n}catch(e){setTimeout(function(){throw e;});}\n";
    }
    // The batch's value tells its sender that the page ran it (a page going away answers with nothing).
    FBatch += "1;";
    FCount = 0;
    FLive = 0;
    FWaiting.fill(kNone);
    return FBatch;
}

} // namespace vantrel
