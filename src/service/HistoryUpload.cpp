/*
 * Uploads the logbook one flight at a time: SyncHistoricalFlights checks the token and the file,
 * reads the CSV header into TLogbookColumns, then for each data line builds a JSON document from
 * the kMembers table and posts it as the payload field beside the token. The table ties each
 * service member to its logbook column and to the rule for writing it; each answer is sorted into
 * imported, skipped or error.
 */
#include "service/HistoryUpload.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "service/ServiceJson.h"
#include "util/Csv.h"
#include "util/Errors.h"
#include "util/Strings.h"
#include "util/TextLines.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>

namespace vantrel {

namespace {

// How a column's text becomes a member: Required is always written, upper-cased except flight_key;
// Text, Number and Integer are written only when the text is non-empty or reads as such; Flag
// gives a boolean.
enum class EHistoryRule { Required, Text, Number, Integer, Flag };

// Member is the name in the document, Column the logbook header it is read from; they differ for
// e.g. destination_icao, read from arrival_icao.
struct THistoryMember {
    const char* Member;
    const char* Column;
    EHistoryRule Rule;
};

// Member order is the order the service reads them in.
constexpr THistoryMember kMembers[] = {
    {"flight_key", "flight_key", EHistoryRule::Required},
    {"departure_icao", "departure_icao", EHistoryRule::Required},
    {"destination_icao", "arrival_icao", EHistoryRule::Required},
    {"flight_number", "flight_number", EHistoryRule::Text},
    {"aircraft_title", "aircraft", EHistoryRule::Text},
    {"takeoff_at", "takeoff_local", EHistoryRule::Text},
    {"landed_at", "landing_local", EHistoryRule::Text},
    {"takeoff_estimated", "takeoff_estimated", EHistoryRule::Flag},
    {"flight_seconds", "flight_seconds", EHistoryRule::Integer},
    {"distance_nm", "distance_nm", EHistoryRule::Number},
    {"fuel_used_lbs", "fuel_used_lbs", EHistoryRule::Number},
    {"runway", "runway", EHistoryRule::Text},
    {"landing_fpm", "landing_fpm", EHistoryRule::Number},
    {"landing_score", "landing_score", EHistoryRule::Integer},
    {"global_score", "global_score", EHistoryRule::Integer},
    {"touchdown_ground_speed_kt", "ground_speed_touchdown", EHistoryRule::Number},
    {"touchdown_g", "g_force_touchdown", EHistoryRule::Number},
    {"touchdown_pitch_deg", "pitch_touchdown", EHistoryRule::Number},
    {"touchdown_bank_deg", "bank_touchdown", EHistoryRule::Number},
    {"wind_direction_deg", "wind_direction", EHistoryRule::Number},
    {"wind_speed_kt", "wind_speed", EHistoryRule::Number},
    {"crosswind_kt", "crosswind", EHistoryRule::Number},
    {"approach_stable_1000", "approach_stable_1000", EHistoryRule::Flag},
    {"approach_stable_500", "approach_stable_500", EHistoryRule::Flag},
    {"approach_score_1000", "approach_score_1000", EHistoryRule::Integer},
    {"approach_vs_1000", "approach_vs_1000", EHistoryRule::Number},
    {"approach_ias_1000", "approach_ias_1000", EHistoryRule::Number},
    {"approach_bank_1000", "approach_bank_1000", EHistoryRule::Number},
    {"approach_gear_1000", "approach_gear_1000", EHistoryRule::Number},
    {"approach_flaps_1000", "approach_flaps_1000", EHistoryRule::Number},
    {"approach_score_500", "approach_score_500", EHistoryRule::Integer},
    {"approach_vs_500", "approach_vs_500", EHistoryRule::Number},
    {"approach_ias_500", "approach_ias_500", EHistoryRule::Number},
    {"approach_bank_500", "approach_bank_500", EHistoryRule::Number},
    {"approach_gear_500", "approach_gear_500", EHistoryRule::Number},
    {"approach_flaps_500", "approach_flaps_500", EHistoryRule::Number},
    {"approach_score_final", "approach_score_final", EHistoryRule::Integer},
    {"passengers", "passengers", EHistoryRule::Integer},
    {"freight_kg", "freight_kg", EHistoryRule::Number},
    {"payload_kg", "payload_kg", EHistoryRule::Number},
    {"passengers_estimated", "passengers_estimated", EHistoryRule::Flag},
};

// A decimal number in the invariant form ("," read as "."), finite; false otherwise.
bool ReadDecimal(std::string value, double& out)
{
    // The value is a copy, so the comma swap stays local: '1,5' reads as 1.5, but '1,234.5'
    // becomes '1.234.5' and is refused.
    for (char& c : value)
        if (c == ',')
            c = '.';
    // A leading '+' is skipped because std::from_chars rejects it; an empty value or a lone '+' is
    // refused.
    std::size_t b = 0;
    if (!value.empty() && value[0] == '+')
        b = 1;
    if (b == value.size())
        return false;
    const char* first = value.data() + b;
    const char* last = value.data() + value.size();
    // The general format takes fixed and scientific forms, e.g. '2.5e3' gives 2500; trailing
    // characters or an infinite result give false.
    auto [end, ec] = std::from_chars(first, last, out, std::chars_format::general);
    return ec == std::errc() && end == last && std::isfinite(out);
}

// A signed 64-bit decimal integer, the whole value; a fraction is not one.
bool ReadInteger(const std::string& value, int64_t& out)
{
    std::size_t b = 0;
    if (!value.empty() && value[0] == '+')
        b = 1;
    if (b == value.size())
        return false;
    const char* first = value.data() + b;
    const char* last = value.data() + value.size();
    // '12.0' stops at the dot and is refused; a value beyond int64_t gives result_out_of_range,
    // also false.
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last;
}

std::string RequiredValue(const TLogbookColumns& columns, const std::vector<std::string>& row, const char* column)
{
    std::string v = columns.Value(row, column);
    // The airports are ICAO codes: upper case, whatever the logbook holds.
    return std::string_view(column) == "flight_key" ? v : UpperAscii(v);
}

} // namespace

TLogbookColumns::TLogbookColumns(std::string_view headerLine)
{
    // The header is split with the same CsvSplit and ';' as the data lines, so field i of a row
    // belongs to FNames[i].
    for (const std::string& name : CsvSplit(headerLine, ';'))
        FNames.push_back(LowerAscii(Trim(name)));
}

std::string TLogbookColumns::Value(const std::vector<std::string>& row, std::string_view column) const
{
    // The first column whose name matches wins when a header repeats a name; a row shorter than
    // the header gives empty for the columns it lacks.
    const std::string wanted = LowerAscii(column);
    for (std::size_t i = 0; i < FNames.size(); ++i)
        if (FNames[i] == wanted)
            return i < row.size() ? Trim(row[i]) : std::string();
    return {};
}

TJson BuildHistoricalFlightDocument(const TLogbookColumns& columns, const std::vector<std::string>& row)
{
    TJson doc = TJson::object();
    for (const THistoryMember& m : kMembers) {
        switch (m.Rule) {
        case EHistoryRule::Required:
            doc[m.Member] = RequiredValue(columns, row, m.Column);
            break;
        case EHistoryRule::Text: {
            std::string v = columns.Value(row, m.Column);
            if (!v.empty())
                doc[m.Member] = v;
            break;
        }
        case EHistoryRule::Number: {
            double v = 0;
            if (ReadDecimal(columns.Value(row, m.Column), v))
                doc[m.Member] = v;
            break;
        }
        case EHistoryRule::Integer: {
            int64_t v = 0;
            if (ReadInteger(columns.Value(row, m.Column), v))
                doc[m.Member] = v;
            break;
        }
        case EHistoryRule::Flag: {
            // Any non-empty value other than '1' or 'true' in any case, e.g. 'yes', is written as
            // false; an empty one leaves the member out.
            std::string v = columns.Value(row, m.Column);
            if (!v.empty()) {
                const std::string lower = LowerAscii(v);
                doc[m.Member] = lower == "1" || lower == "true";
            }
            break;
        }
        }
    }
    doc["username"] = ServiceUserName();
    doc["computername"] = ServiceComputerName();
    doc["app_version"] = kHistoryAppVersion;
    doc["historical_import"] = true;
    return doc;
}

THistoryUploadResult SyncHistoricalFlights(IHttpTransport& transport, const TServiceTarget& target,
                                           const std::string& csvPath, const THistoryProgress& progress)
{
    THistoryUploadResult r;
    // Without a valid token this message is returned and the file is never looked at.
    if (!TVantrelAccount::IsValidToken(target.Token)) {
        r.Message = "Vous devez être identifié pour synchroniser l'historique.";
        return r;
    }
    if (!FileExists(csvPath)) {
        r.Message = "Aucun historique local trouvé : " + csvPath;
        return r;
    }
    try {
        std::string text;
        if (!ReadUtf8Text(csvPath, text))
            throw EVantrelError("Lecture impossible de " + csvPath);
        const std::vector<std::string> lines = SplitLines(text);
        if (lines.size() < 2) {
            r.Message = "L'historique local ne contient aucun vol terminé.";
            return r;
        }
        const TLogbookColumns columns(lines[0]);
        // total counts the non-blank lines after the header, the same lines the loop below
        // reports, so done reaches total at the end.
        int total = 0;
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (!Trim(lines[i]).empty())
                ++total;

        THttpOptions options;
        options.UserAgent = kServiceUserAgent;
        options.ConnectTimeoutMs = target.ConnectTimeoutMs;
        options.ResponseTimeoutMs = target.ResponseTimeoutMs;
        // BaseUrl is joined without a separator, so it must end in '/' for the address to name
        // historical_flight.php.
        const std::string url = target.BaseUrl + "historical_flight.php";
        int done = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (Trim(lines[i]).empty())
                continue;
            const std::vector<std::string> row = CsvSplit(lines[i], ';');
            // A line missing any of the three required values counts as an error and sends
            // nothing, yet still advances the progress.
            if (RequiredValue(columns, row, "flight_key").empty() ||
                RequiredValue(columns, row, "departure_icao").empty() ||
                RequiredValue(columns, row, "arrival_icao").empty()) {
                ++r.Errors;
            } else {
                const std::string payload = WriteCompactJson(BuildHistoricalFlightDocument(columns, row));
                const THttpAnswer a =
                    transport.PostForm(url, {{"auth_token", target.Token}, {"payload", payload}}, options);
                // A non-2xx answer, a body that is not a JSON object, or ok missing or false all
                // count as errors; skipped true means the service already had the flight.
                const auto o = a.Ok ? ParseJsonObject(a.Body) : std::nullopt;
                if (!o || !JsonBool(*o, "ok", false))
                    ++r.Errors;
                else if (JsonBool(*o, "skipped", false))
                    ++r.Skipped;
                else
                    ++r.Imported;
            }
            if (progress)
                progress(++done, total);
        }
        // Success needs no error at all, so a file of only skipped flights succeeds, and one with
        // no flight lines succeeds with zero counts.
        r.Success = r.Errors == 0;
        r.Message = "Synchronisation terminée : " + std::to_string(r.Imported) + " ajouté(s), " +
                    std::to_string(r.Skipped) + " déjà présent(s), " + std::to_string(r.Errors) + " erreur(s).";
    } catch (const std::exception& e) {
        // Any std::exception from reading, splitting or sending ends the run here: counts made so
        // far stay in r, but the message gives only the error text.
        r.Success = false;
        r.Message = std::string("Erreur de synchronisation : ") + e.what();
    }
    return r;
}

} // namespace vantrel
