#pragma once
// The preferences stage: the settings file, the accent colour (applied again every second so that
// outlines created since take it too), the choices the map page sends, the two banners of the top bar,
// and what a closing window keeps for the next start.

#include "companion/Banners.h"
#include "companion/Settings.h"
#include "companion/ShellView.h"
#include "flight/LandingState.h"
#include "map/MapLoad.h"
#include "map/MapMessages.h"
#include "sim/AircraftSample.h"

#include <cstdint>

namespace vantrel {

class TPreferences {
public:
    // Reads the settings file.
    explicit TPreferences(IShellView& view);

    void ApplyAccent();
    // Pump tick: the accent again once a second.
    void RefreshAccent(uint64_t now);
    // The page's own choice: applied, re-coloured and saved (the page already shows it).
    void ApplyPageChoice(const TPreferencesUpdate& update);
    // What the page is sent when it loads.
    TPagePreferences PagePreferences() const;

    void UpdateTelemetryBanner(const TAircraftSample& data, const TTouchdownState& touchdown);
    void UpdateClock(bool hasData, const TAircraftSample& last);

    // At close, before the settings file is written: a normal close leaves the default personalisation
    // and the window's placement; a close in second-screen mode keeps everything as it is. Then the
    // settings file (a write failure cannot be reported any more: the window is closing).
    void SaveAtClose();

    TSettings& Settings() { return FSettings; }
    const TSettings& Settings() const { return FSettings; }

private:
    IShellView& FView;
    TSettings FSettings;
    uint64_t FLastAccentRefreshTick = 0;
    // Reused text buffers: banners are rebuilt on every sample and every tick without allocating.
    char FBannerText[kBannerTextSize] = {};
    char FClockText[kBannerTextSize] = {};
};

} // namespace vantrel
