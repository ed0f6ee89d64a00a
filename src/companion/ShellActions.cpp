/*
 * Works out the sidebar's behaviour without a window: the tooltip's size, whether a new hint needs
 * the popup moved, the account card's texts and colours, and the two document actions. The report
 * and world-map actions return the message to show, or an empty string once the opener has taken a
 * document, so the caller only displays a non-empty result.
 */
#include "companion/ShellActions.h"

#include "platform/Environment.h"
#include "platform/PathText.h"
#include "reports/PilotWorldMap.h"
#include "util/Strings.h"

#include <algorithm>
#include <exception>
#include <filesystem>

namespace vantrel {

int SidebarToolTipWidth(int measuredTextWidth)
{
    // A 60-pixel text gives 84, which is raised to the floor of 120; a 400-pixel text gives 424,
    // which is cut to 360.
    return std::clamp(measuredTextWidth + 24, 120, 360);
}

bool SidebarToolTipUnchanged(bool visible, std::string_view shown, std::string_view text)
{
    // A hidden popup always counts as changed. Texts of different lengths cannot match, and equal
    // lengths let the loop below index both strings with the same i.
    if (!visible || shown.size() != text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only ASCII A to Z fold to lower case; accented letters and every other byte must match
        // exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(shown[i]) != lower(text[i]))
            return false;
    }
    return true;
}

TAccountStatusLook AccountStatusLook(bool identified, std::string_view displayName, std::string_view email)
{
    if (!identified)
        return {"NON IDENTIFIÉ", 0xFFE94B5F, 0xFFE94B5F, "Aucun compte Vantrel identifié",
                "Compte Vantrel : identification / création de compte"};
    // A blank or whitespace-only display name falls back to the trimmed e-mail, while the hint
    // still shows the e-mail as given.
    std::string name = Trim(displayName);
    if (name.empty())
        name = Trim(email);
    return {name, 0xFF54E59A, 0xFF26E86A,
            "IDENTIFIÉ : " + name + " · " + std::string(email) + " · session Vantrel reconnectée automatiquement",
            "Compte Vantrel : " + name};
}

std::string LatestFlightReport(const std::string& flightsFolder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string latest;
    fs::file_time_type latestTime{};
    for (fs::directory_iterator it(PathFromUtf8(flightsFolder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = Utf8FromPath(it->path().filename());
        // 12 is the length of "_report.html". A live report such as "x_LIVE_report.html" also ends
        // with it and is skipped by the second test, as is anything that is not a regular file.
        if (name.size() < 12 || name.compare(name.size() - 12, 12, "_report.html") != 0 ||
            name.find("_LIVE_report.html") != std::string::npos || !it->is_regular_file(ec))
            continue;
        // A file whose time cannot be read is skipped, and ec is cleared so that the loop
        // condition does not end the whole scan.
        const fs::file_time_type t = it->last_write_time(ec);
        if (ec) {
            ec.clear();
            continue;
        }
        // A later file replaces the kept one only when strictly newer.
        if (latest.empty() || t > latestTime) {
            latest = Utf8FromPath(it->path());
            latestTime = t;
        }
    }
    return latest;
}

std::string OpenLatestReport(IDocumentOpener& opener, const std::string& liveReport, const std::string& flightsFolder)
{
    // A live report that is missing, or that the opener refuses, falls through to the newest saved
    // report instead of failing.
    if (!liveReport.empty() && FileExists(liveReport) && opener.OpenDocument(liveReport))
        return {};
    const std::string latest = LatestFlightReport(flightsFolder);
    if (latest.empty() || !opener.OpenDocument(latest))
        return "Aucun rapport de vol disponible.";
    return {};
}

std::string OpenPilotWorldMap(IDocumentOpener& opener, const std::string& flightsFolder)
{
    const std::string target = PathJoin(flightsFolder, "pilot_world_map.html");
    try {
        // Nothing to map, a target that was not written and a refused opener all give the same
        // message; only an exception produces its own text.
        if (GeneratePilotWorldMap(flightsFolder, target) && FileExists(target) && opener.OpenDocument(target))
            return {};
        return "Aucun vol cartographiable pour le moment.";
    } catch (const std::exception& e) {
        return std::string("Impossible de générer la carte mondiale : ") + e.what();
    }
}

} // namespace vantrel
