/*
 * Test doubles that store each call the companion makes in public fields, so assertions can read
 * them afterwards. The shell view keeps every status in order, but only the last WASM status,
 * hint, banners and caption. It counts StopControls calls and answers the window queries from
 * fields a test sets beforehand. The traffic panel keeps one row per object id, plus an event log
 * of adds, slide-outs and removals.
 */
#pragma once
// A shell view and a traffic panel that remember everything the companion shows, for assertions.

#include "companion/ShellView.h"
#include "companion/TrafficPanelView.h"

#include <map>
#include <string>
#include <vector>

namespace vantrel::test {

class TRecordingShellView final : public IShellView {
public:
    // Both overloads append to the history, but only the coloured one changes StatusColour, so a
    // plain call leaves the previous colour in place.
    void SetStatus(std::string_view text) override { StatusHistory.emplace_back(text); }
    void SetStatus(std::string_view text, TColor colour) override
    {
        StatusHistory.emplace_back(text);
        StatusColour = colour;
    }
    void SetWasmStatus(std::string_view text, TColor colour) override
    {
        WasmStatus = text;
        WasmColour = colour;
    }
    void SetConnectHint(std::string_view text) override { ConnectHint = text; }
    void SetTelemetryBanner(std::string_view text) override { TelemetryBanner = text; }
    void SetClockBanner(std::string_view text) override { ClockBanner = text; }
    void ApplyAccent(TColor colour) override { Accents.push_back(colour); }
    void ShowMessage(std::string_view text) override { Messages.emplace_back(text); }
    void SetCaption(std::string_view text) override { Caption = text; }
    bool SecondScreenActive() const override { return SecondScreen; }
    bool WindowMaximized() const override { return Maximized; }
    // Geometry is copied even when HasWindow is false; only the return value tells the caller
    // whether a window exists.
    bool WindowGeometry(TWindowGeometry& out) const override
    {
        out = Geometry;
        return HasWindow;
    }
    void StopControls() override { ++ControlsStopped; }

    // Empty when no status has been set yet.
    std::string Status() const { return StatusHistory.empty() ? std::string() : StatusHistory.back(); }

    std::vector<std::string> StatusHistory;
    TColor StatusColour = 0;
    std::string WasmStatus;
    TColor WasmColour = 0;
    std::string ConnectHint;
    std::string TelemetryBanner;
    std::string ClockBanner;
    std::vector<TColor> Accents;
    std::vector<std::string> Messages;
    std::string Caption;
    int ControlsStopped = 0;

    bool SecondScreen = false;
    bool Maximized = false;
    bool HasWindow = true;
    TWindowGeometry Geometry{100, 80, 1920, 980};
};

// A traffic panel that remembers each show and hide.
class TRecordingTrafficPanel final : public ITrafficPanelView {
public:
    void ShowTrafficPanel(bool visible) override { Shown.push_back(visible); }
    void AddTrafficRow(uint32_t objectId, bool own, double y) override
    {
        // Adding an id that is already present overwrites the row, including its texts.
        Rows[objectId] = TRow{own, y, false, {}};
        Events.push_back("add " + std::to_string(objectId));
    }
    // operator[] creates a default row for an id that was never added.
    void SetTrafficRowTexts(uint32_t objectId, const TTrafficRowTexts& texts) override { Rows[objectId].Texts = texts; }
    void MoveTrafficRow(uint32_t objectId, double y) override
    {
        Rows[objectId].Y = y;
        // A move cancels any slide-out, and moves are not recorded in Events.
        Rows[objectId].SlidingOut = false;
    }
    void SlideOutTrafficRow(uint32_t objectId) override
    {
        Rows[objectId].SlidingOut = true;
        Events.push_back("slide " + std::to_string(objectId));
    }
    void RemoveTrafficRow(uint32_t objectId) override
    {
        // Erasing an unknown id leaves Rows unchanged but still logs a remove event.
        Rows.erase(objectId);
        Events.push_back("remove " + std::to_string(objectId));
    }
    void SetTrafficHeader(std::string_view count, std::string_view subtitle) override
    {
        Count = count;
        SubTitle = subtitle;
    }

    struct TRow {
        bool Own = false;
        double Y = 0;
        bool SlidingOut = false;
        TTrafficRowTexts Texts;
    };
    std::vector<bool> Shown;
    // Keyed and ordered by object id, not by the order rows were added.
    std::map<uint32_t, TRow> Rows;
    std::vector<std::string> Events;
    std::string Count, SubTitle;
};

} // namespace vantrel::test
