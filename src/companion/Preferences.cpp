/*
 * Holds the settings read in the constructor and pushes them to the shell view. The accent is
 * reapplied at most once a second, the page's choices are applied and saved, both banners are
 * formatted into member buffers, and at close the window placement or the second-screen flag is
 * stored before saving. Any change through Settings() is written out only by a later
 * ApplyPageChoice or SaveAtClose.
 */
#include "companion/Preferences.h"

#include "util/Elapsed.h"
#include "util/NumberFormat.h"

namespace vantrel {

namespace {

// Minimum gap between two accent refreshes.
constexpr uint64_t kAccentIntervalMs = 1000;

} // namespace

TPreferences::TPreferences(IShellView& view) : FView(view)
{
    LoadSettings(FSettings);
}

void TPreferences::ApplyAccent()
{
    FView.ApplyAccent(AccentColour(FSettings.FPrefAccent));
}

void TPreferences::RefreshAccent(uint64_t now)
{
    // 0: never refreshed yet, so due at once.
    if (FLastAccentRefreshTick == 0 || Elapsed(now, FLastAccentRefreshTick, kAccentIntervalMs)) {
        FLastAccentRefreshTick = now;
        ApplyAccent();
    }
}

void TPreferences::ApplyPageChoice(const TPreferencesUpdate& update)
{
    TSettings& s = FSettings;
    // The update's values overwrite the six matching fields of the settings in place.
    ApplyPreferencesUpdate(update, s.FPrefAccent, s.FPrefMapIntensity, s.FPrefUiScale, s.FPrefDashboard, s.FPrefAero,
                           s.FPrefAtc);
    ApplyAccent();
    // The page already shows its choice; a write failure only loses it at the next start.
    SaveSettings(FSettings);
}

TPagePreferences TPreferences::PagePreferences() const
{
    const TSettings& s = FSettings;
    return {s.FPrefAccent, s.FPrefMapIntensity, s.FPrefUiScale,      s.FPrefDashboard,
            s.FPrefAero,   s.FPrefAtc,          s.FGoogleMapsApiKey, s.FMapMode};
}

void TPreferences::UpdateTelemetryBanner(const TAircraftSample& data, const TTouchdownState& touchdown)
{
    FView.SetTelemetryBanner(FormatTelemetryBanner(FBannerText, data, touchdown.FFigures));
}

void TPreferences::UpdateClock(bool hasData, const TAircraftSample& last)
{
    FView.SetClockBanner(FormatClockBanner(FClockText, hasData, last.ZuluTimeSeconds, last.LocalTimeSeconds));
}

void TPreferences::SaveAtClose()
{
    // In second-screen mode only the flag changes: personalisation and the stored placement are
    // saved as they were.
    if (FView.SecondScreenActive()) {
        FSettings.FPrefSecondScreen = true;
    } else {
        FSettings.FPrefSecondScreen = false;
        ResetPersonalisation(FSettings);
        FSettings.FPrefWindowMaximized = FView.WindowMaximized();
        TWindowGeometry g;
        // A maximised window, or one whose geometry cannot be read, keeps the placement stored
        // from before.
        if (!FSettings.FPrefWindowMaximized && FView.WindowGeometry(g)) {
            // Rounded half to even, so 100.5 becomes 100 and 101.5 becomes 102.
            FSettings.FPrefWindowLeft = int(RoundHalfEven(g.Left));
            FSettings.FPrefWindowTop = int(RoundHalfEven(g.Top));
            FSettings.FPrefWindowWidth = int(RoundHalfEven(g.Width));
            FSettings.FPrefWindowHeight = int(RoundHalfEven(g.Height));
        }
    }
    SaveSettings(FSettings);
}

} // namespace vantrel
