#pragma once
// What the orchestrator needs from the main window, and nothing more: the status line and the banners
// of the top bar, the connect button's hint, the accent colour, message boxes and, at shutdown, the
// window's placement. The Qt window implements it; tests record it; the headless runner ignores it.
// Cards and panels have their own small view interfaces (ILandingCardView, ITrafficPanelView).

#include <cstdint>
#include <string_view>

namespace vantrel {

// 32-bit ARGB, written 0xAARRGGBB.
using TColor = uint32_t;

namespace colours {
constexpr TColor kWasmSubscribed = 0xFFFFFF00;
constexpr TColor kWasmOffline = 0xFF8A98A3;
constexpr TColor kWasmCommBus = 0xFF20E060;
} // namespace colours

struct TWindowGeometry {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

class IShellView {
public:
    virtual ~IShellView() = default;

    // The general status line; the first form keeps the line's current colour.
    virtual void SetStatus(std::string_view text) = 0;
    virtual void SetStatus(std::string_view text, TColor colour) = 0;
    virtual void SetWasmStatus(std::string_view text, TColor colour) = 0;
    virtual void SetConnectHint(std::string_view text) = 0;
    virtual void SetTelemetryBanner(std::string_view text) = 0;
    virtual void SetClockBanner(std::string_view text) = 0;
    // Every outline of the window takes this colour.
    virtual void ApplyAccent(TColor colour) = 0;
    virtual void ShowMessage(std::string_view text) = 0;
    // The window caption (with or without the web-tracking suffix); sent only when it changes.
    virtual void SetCaption(std::string_view) {}

    // Shutdown: the window's state as it closes.
    virtual bool SecondScreenActive() const = 0;
    virtual bool WindowMaximized() const = 0;
    // False when there is no window to measure (the stored geometry is then kept).
    virtual bool WindowGeometry(TWindowGeometry& out) const = 0;
    // Hides and frees the window's own helpers (tooltip popup) and stops the three timers.
    virtual void StopControls() = 0;
};

} // namespace vantrel
