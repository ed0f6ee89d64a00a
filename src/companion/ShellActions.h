#pragma once
// The main window's sidebar, decided without a window: the ten buttons with their hints and actions, the
// tooltip's width, the account card's look, and the report and world-map actions (the message to show,
// empty when a document was opened).

#include "companion/ShellView.h"
#include "map/MapPageCalls.h"
#include "platform/DocumentOpener.h"

#include <string>
#include <string_view>

namespace vantrel {

enum class ESidebarAction {
    DeleteTrack,
    Connect,
    FlightLog,
    LatestReport,
    PilotWorldMap,
    Dashboard,
    AeroLayers,
    SecondScreen,
    Personalize,
    Account,
};

struct TSidebarButton {
    int Y;
    const char* Field;
    const char* Hint;
    ESidebarAction Action;
    const char* PageCall; // the map page's call, or null
};

// Top to bottom, at x = 11, 50 x 50.
inline constexpr TSidebarButton kSidebarButtons[] = {
    {16, "FBtnClearTrack", "Supprimer le tracé de mon vol", ESidebarAction::DeleteTrack, nullptr},
    {74, "FBtnConnect", "Connecter à MSFS 2024", ESidebarAction::Connect, nullptr},
    {132, "FBtnFlightLog", "Carnet de vol", ESidebarAction::FlightLog, nullptr},
    {190, "FBtnReport", "Rapport / Graphiques", ESidebarAction::LatestReport, nullptr},
    {248, "FBtnPilotMap", "Carte mondiale pilote", ESidebarAction::PilotWorldMap, nullptr},
    {306, "FBtnDashboard", "Live Flight Dashboard", ESidebarAction::Dashboard, kToggleLiveFlightDashboardCall},
    {364, "FBtnAeroLayers", "Couches aéronautiques", ESidebarAction::AeroLayers, kToggleAeroLayersPanelCall},
    {422, "FBtnSecondScreen", "Mode second écran", ESidebarAction::SecondScreen, nullptr},
    {480, "FBtnPersonalize", "Personnalisation", ESidebarAction::Personalize, kTogglePersonalizationPanelCall},
    {538, "FBtnAccount", "Compte Vantrel : identification / création de compte", ESidebarAction::Account, nullptr},
};

inline constexpr const char* kLeaveSecondScreenHint = "Quitter le mode second écran";
inline constexpr const char* kDeleteTrackQuestion = "Supprimer définitivement le tracé réel du vol en cours ?";

// The tooltip popup's width for a text measured on one line: 24 pixels of margin, 120 to 360.
int SidebarToolTipWidth(int measuredTextWidth);
// Whether a new hint moves the tooltip: not when the visible popup already shows it (case aside).
bool SidebarToolTipUnchanged(bool visible, std::string_view shown, std::string_view text);

struct TAccountStatusLook {
    std::string Text;
    TColor TextColour;
    TColor DotColour;
    std::string Hint;
    std::string ButtonHint;
};
// The account card: identified (name, else e-mail) or the anonymous form.
TAccountStatusLook AccountStatusLook(bool identified, std::string_view displayName, std::string_view email);

// The newest "*_report.html" of the folder by modification time, live reports left out; empty when none.
std::string LatestFlightReport(const std::string& flightsFolder);
// Opens the live report when one is given and exists, else the newest report of the folder.
std::string OpenLatestReport(IDocumentOpener& opener, const std::string& liveReport, const std::string& flightsFolder);
// Generates pilot_world_map.html in the folder and opens it.
std::string OpenPilotWorldMap(IDocumentOpener& opener, const std::string& flightsFolder);

} // namespace vantrel
