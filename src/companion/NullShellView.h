#pragma once
// A companion without a window (the headless runner, benchmarks): everything it would show is dropped.

#include "companion/ShellView.h"

namespace vantrel {

class TNullShellView final : public IShellView {
public:
    void SetStatus(std::string_view) override {}
    void SetStatus(std::string_view, TColor) override {}
    void SetWasmStatus(std::string_view, TColor) override {}
    void SetConnectHint(std::string_view) override {}
    void SetTelemetryBanner(std::string_view) override {}
    void SetClockBanner(std::string_view) override {}
    void ApplyAccent(TColor) override {}
    void ShowMessage(std::string_view) override {}
    bool SecondScreenActive() const override { return false; }
    bool WindowMaximized() const override { return false; }
    // No window to measure: the stored geometry stays.
    bool WindowGeometry(TWindowGeometry&) const override { return false; }
    void StopControls() override {}
};

} // namespace vantrel
