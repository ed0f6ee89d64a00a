#pragma once
// The panel states the map page already holds. The flight assistant, the live dashboard and the two
// descent panels are redrawn whole from the argument of their call, and nothing else in the page changes
// them except the call that clears the per-flight panels; a call equal to the last one handed to the page
// would redraw the same thing, so it is not sent again.

#include <array>
#include <string>
#include <string_view>

namespace vantrel {

class TMapPanelStates {
public:
    // Whether the script must go to the page; a panel call that goes is kept as the page's new state.
    bool MustSend(std::string_view script);
    // A page that loads again, or whose process ended, holds none of the states.
    void Forget();

    static constexpr size_t kPanels = 4;

private:
    std::array<std::string, kPanels> FLast;
};

} // namespace vantrel
