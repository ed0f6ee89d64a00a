/*
 * Carries out the logbook window's actions on the files of one history folder. Each per-flight
 * action first resolves the flight's files through FilesOf, which refuses names that would leave
 * the folder. Report and debrief are regenerated into that folder before the document opener is
 * asked to show them. The three logbook-wide reports read the logbook, write a fixed-name page in
 * the folder and open it. Failures come back as French messages for the window, and an empty
 * string means a document was opened.
 */
#include "reports/LogbookActions.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "records/LogbookFormat.h"
#include "reports/FlightCompareGenerator.h"
#include "reports/FlightReportGenerator.h"
#include "reports/PilotStatsGenerator.h"
#include "reports/PilotWorldMap.h"
#include "util/Errors.h"
#include "util/Strings.h"

#include <exception>

namespace vantrel {

TLogbookActions::TLogbookActions(std::string folder, IDocumentOpener& opener)
    : FFolder(std::move(folder)), FOpener(opener)
{
    // A trailing '/' is added so that FFolder + name forms a path; an empty folder stays empty and
    // its paths stay relative.
    if (!FFolder.empty() && FFolder.back() != '/')
        FFolder += '/';
}

std::string TLogbookActions::LogbookPath() const
{
    return FFolder + std::string(kLogbookFileName);
}

bool TLogbookActions::LogbookExists() const
{
    return FileExists(LogbookPath());
}

TLogbookView TLogbookActions::ReadView() const
{
    std::string text;
    if (!ReadUtf8Text(LogbookPath(), text))
        return {};
    return BuildLogbookView(text);
}

TFlightFiles TLogbookActions::FilesOf(const TLogbookFlight& flight) const
{
    TFlightFiles files = FlightFilesOf(FFolder, flight);
    // The name comes from the logbook's fields: it must stay a file of this folder.
    if (!files.Valid() || files.FBase.size() <= FFolder.size())
        CheckedFileName(std::string()); // refused with the usual message
    // The part after the folder prefix, such as "AFR123" for base "vols/AFR123" in folder "vols/",
    // must pass CheckedFileName.
    CheckedFileName(files.FBase.substr(FFolder.size()));
    return files;
}

bool TLogbookActions::DebriefAvailable(const TLogbookFlight& flight) const
{
    // A flight whose names are refused counts as not available instead of raising.
    try {
        return FileExists(FilesOf(flight).Telemetry());
    } catch (const EVantrelError&) {
        return false;
    }
}

bool TLogbookActions::ReportAvailable(const TLogbookFlight& flight) const
{
    try {
        const TFlightFiles files = FilesOf(flight);
        // The report can be opened as it is, or rebuilt from the telemetry.
        return FileExists(files.Report()) || FileExists(files.Telemetry());
    } catch (const EVantrelError&) {
        return false;
    }
}

std::string TLogbookActions::Open(const std::string& path, const char* failure)
{
    // An empty return means the opener accepted the file; a missing file or a refusal gives the
    // caller's message.
    if (!FileExists(path) || !FOpener.OpenDocument(path))
        return failure;
    return {};
}

std::string TLogbookActions::OpenDebrief(const TLogbookFlight& flight)
{
    try {
        const TFlightFiles files = FilesOf(flight);
        std::string telemetry;
        // Without readable telemetry the debrief is not opened, even when an older debrief file is
        // still there.
        if (!FileExists(files.Telemetry()) || !ReadUtf8Text(files.Telemetry(), telemetry))
            return "La télémétrie de ce vol n'est plus disponible sur cet ordinateur.";
        GenerateFlightDebrief(files.Debrief(), DebriefInputOf(flight, std::move(telemetry)));
        return Open(files.Debrief(), "Impossible de générer le débriefing visuel.");
    } catch (const std::exception& e) {
        return std::string("Impossible d'ouvrir le débriefing visuel : ") + e.what();
    }
}

std::string TLogbookActions::OpenReport(const TLogbookFlight& flight)
{
    try {
        const TFlightFiles files = FilesOf(flight);
        std::string telemetry;
        // With readable telemetry the report is rewritten in its final form before opening;
        // otherwise a report already on disk is opened as it is, and the message comes only when
        // neither exists.
        if (FileExists(files.Telemetry()) && ReadUtf8Text(files.Telemetry(), telemetry))
            GenerateFlightReport(files.Report(), LogbookFlightTitle(flight), telemetry, false);
        return Open(files.Report(), "Les données de ce vol ne sont plus disponibles sur cet ordinateur.");
    } catch (const std::exception& e) {
        return std::string("Impossible d'ouvrir ou de régénérer le rapport : ") + e.what();
    }
}

void TLogbookActions::DeleteFlight(const TLogbookCard& card)
{
    // The files are deleted only after the logbook line is gone; if no line was removed, nothing
    // else is touched.
    if (!RemoveLogbookLine(LogbookPath(), card.FLine))
        return;
    TFlightFiles files;
    try {
        files = FilesOf(card.FFlight);
    } catch (const EVantrelError&) {
        return; // a name that would leave the folder names no file of this flight
    }
    for (const std::string& path : {files.Summary(), files.Telemetry(), files.Report(), files.Debrief()})
        DeleteFileIfPresent(path); // the flight is already out of the logbook: a leftover file is harmless
}

namespace {

// The logbook text, or the message that stops a logbook-wide report.
bool ReadLogbookFor(const std::string& path, const char* blankMessage, std::string& text, std::string& message)
{
    if (!FileExists(path)) {
        message = "Aucun historique de vol disponible.";
        return false;
    }
    // An absent logbook and a blank or unreadable one give different messages; blank means nothing
    // but whitespace after Trim.
    if (!ReadUtf8Text(path, text) || Trim(text).empty()) {
        message = blankMessage;
        return false;
    }
    return true;
}

} // namespace

std::string TLogbookActions::OpenComparison()
{
    std::string text, message;
    if (!ReadLogbookFor(LogbookPath(), "Aucun vol disponible pour la comparaison.", text, message))
        return message;
    try {
        const std::string target = FFolder + "flight_comparison.html";
        GenerateFlightComparison(target, text);
        return Open(target, "Impossible de générer la comparaison des vols.");
    } catch (const std::exception& e) {
        return std::string("Impossible d'ouvrir la comparaison des vols : ") + e.what();
    }
}

std::string TLogbookActions::OpenStatistics()
{
    std::string text, message;
    if (!ReadLogbookFor(LogbookPath(), "Aucune donnée disponible pour les statistiques.", text, message))
        return message;
    try {
        const std::string target = FFolder + "pilot_advanced_stats.html";
        GeneratePilotStats(target, text);
        return Open(target, "Impossible de générer les statistiques avancées.");
    } catch (const std::exception& e) {
        return std::string("Impossible d'ouvrir les statistiques avancées : ") + e.what();
    }
}

std::string TLogbookActions::OpenWorldMap()
{
    // Only the logbook's presence is checked here; the map generator is given the folder, not the
    // logbook text, and its false result gives the no-mappable-flight message.
    if (!LogbookExists())
        return "Aucun historique de vol disponible.";
    try {
        const std::string target = FFolder + "pilot_world_map.html";
        if (!GeneratePilotWorldMap(FFolder, target))
            return "Aucun vol cartographiable pour le moment.";
        return Open(target, "Aucun vol cartographiable pour le moment.");
    } catch (const std::exception& e) {
        return std::string("Impossible de générer la carte mondiale : ") + e.what();
    }
}

} // namespace vantrel
