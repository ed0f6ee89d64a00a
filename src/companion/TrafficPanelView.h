#pragma once
// The window's traffic panel, in front of the map: shown or hidden when the page's traffic-list layer
// asks. The Qt window implements it; none in the headless runner.

namespace vantrel {

class ITrafficPanelView {
public:
    virtual ~ITrafficPanelView() = default;
    virtual void ShowTrafficPanel(bool visible) = 0;
};

} // namespace vantrel
