#pragma once
// The logbook flight_history.csv, its one owner: the columns, the header, the record writer and the
// record reader. One line per finished flight under a 48-column header, fields separated by ";", texts
// quoted, UTF-8 with a byte-order mark, CR LF line ends.

#include "records/FigureMembers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

inline constexpr std::string_view kLogbookFileName = "flight_history.csv";

// The columns in file order.
enum class ELogbookColumn : std::size_t {
    Date,
    FlightKey,
    FlightNumber,
    DepartureIcao,
    DepartureCountry,
    ArrivalIcao,
    ArrivalCountry,
    TakeoffLocal,
    TakeoffEstimated,
    LandingLocal,
    FlightTime,
    FlightSeconds,
    DistanceNm,
    LandingFpm,
    LandingScore,
    Runway,
    GroundSpeedTouchdown,
    GForceTouchdown,
    PitchTouchdown,
    BankTouchdown,
    WindDirection,
    WindSpeed,
    Crosswind,
    ApproachStable1000,
    ApproachStable500,
    GlobalScore,
    FuelUsedLbs,
    Aircraft,
    ApproachScore1000,
    ApproachVs1000,
    ApproachIas1000,
    ApproachBank1000,
    ApproachGear1000,
    ApproachFlaps1000,
    ApproachScore500,
    ApproachVs500,
    ApproachIas500,
    ApproachBank500,
    ApproachGear500,
    ApproachFlaps500,
    ApproachScoreFinal,
    Passengers,
    FreightKg,
    PayloadKg,
    PassengersEstimated,
    FuelUsedKg,
    FuelKgPerNm,
    FuelCostEur,
    Count
};
inline constexpr std::size_t kLogbookColumnCount = std::size_t(ELogbookColumn::Count);

// How a column's value is written: quoted text, general decimal number, integer, or 1/0.
enum class ELogbookKind { Text, Number, Integer, Flag };

struct TLogbookColumn {
    ELogbookColumn Column;
    std::string_view Name;
    ELogbookKind Kind;
};

inline constexpr TLogbookColumn kLogbookColumns[] = {
    {ELogbookColumn::Date, "date_vol", ELogbookKind::Text},
    {ELogbookColumn::FlightKey, "flight_key", ELogbookKind::Text},
    {ELogbookColumn::FlightNumber, "flight_number", ELogbookKind::Text},
    {ELogbookColumn::DepartureIcao, "departure_icao", ELogbookKind::Text},
    {ELogbookColumn::DepartureCountry, "departure_country", ELogbookKind::Text},
    {ELogbookColumn::ArrivalIcao, "arrival_icao", ELogbookKind::Text},
    {ELogbookColumn::ArrivalCountry, "arrival_country", ELogbookKind::Text},
    {ELogbookColumn::TakeoffLocal, "takeoff_local", ELogbookKind::Text},
    {ELogbookColumn::TakeoffEstimated, "takeoff_estimated", ELogbookKind::Flag},
    {ELogbookColumn::LandingLocal, "landing_local", ELogbookKind::Text},
    {ELogbookColumn::FlightTime, "flight_time", ELogbookKind::Text},
    {ELogbookColumn::FlightSeconds, "flight_seconds", ELogbookKind::Integer},
    {ELogbookColumn::DistanceNm, "distance_nm", ELogbookKind::Number},
    {ELogbookColumn::LandingFpm, "landing_fpm", ELogbookKind::Number},
    {ELogbookColumn::LandingScore, "landing_score", ELogbookKind::Integer},
    {ELogbookColumn::Runway, "runway", ELogbookKind::Text},
    {ELogbookColumn::GroundSpeedTouchdown, "ground_speed_touchdown", ELogbookKind::Number},
    {ELogbookColumn::GForceTouchdown, "g_force_touchdown", ELogbookKind::Number},
    {ELogbookColumn::PitchTouchdown, "pitch_touchdown", ELogbookKind::Number},
    {ELogbookColumn::BankTouchdown, "bank_touchdown", ELogbookKind::Number},
    {ELogbookColumn::WindDirection, "wind_direction", ELogbookKind::Number},
    {ELogbookColumn::WindSpeed, "wind_speed", ELogbookKind::Number},
    {ELogbookColumn::Crosswind, "crosswind", ELogbookKind::Number},
    {ELogbookColumn::ApproachStable1000, "approach_stable_1000", ELogbookKind::Flag},
    {ELogbookColumn::ApproachStable500, "approach_stable_500", ELogbookKind::Flag},
    {ELogbookColumn::GlobalScore, "global_score", ELogbookKind::Integer},
    {ELogbookColumn::FuelUsedLbs, "fuel_used_lbs", ELogbookKind::Number},
    {ELogbookColumn::Aircraft, "aircraft", ELogbookKind::Text},
    {ELogbookColumn::ApproachScore1000, "approach_score_1000", ELogbookKind::Integer},
    {ELogbookColumn::ApproachVs1000, "approach_vs_1000", ELogbookKind::Number},
    {ELogbookColumn::ApproachIas1000, "approach_ias_1000", ELogbookKind::Number},
    {ELogbookColumn::ApproachBank1000, "approach_bank_1000", ELogbookKind::Number},
    {ELogbookColumn::ApproachGear1000, "approach_gear_1000", ELogbookKind::Number},
    {ELogbookColumn::ApproachFlaps1000, "approach_flaps_1000", ELogbookKind::Number},
    {ELogbookColumn::ApproachScore500, "approach_score_500", ELogbookKind::Integer},
    {ELogbookColumn::ApproachVs500, "approach_vs_500", ELogbookKind::Number},
    {ELogbookColumn::ApproachIas500, "approach_ias_500", ELogbookKind::Number},
    {ELogbookColumn::ApproachBank500, "approach_bank_500", ELogbookKind::Number},
    {ELogbookColumn::ApproachGear500, "approach_gear_500", ELogbookKind::Number},
    {ELogbookColumn::ApproachFlaps500, "approach_flaps_500", ELogbookKind::Number},
    {ELogbookColumn::ApproachScoreFinal, "approach_score_final", ELogbookKind::Integer},
    {ELogbookColumn::Passengers, "passengers", ELogbookKind::Integer},
    {ELogbookColumn::FreightKg, "freight_kg", ELogbookKind::Number},
    {ELogbookColumn::PayloadKg, "payload_kg", ELogbookKind::Number},
    {ELogbookColumn::PassengersEstimated, "passengers_estimated", ELogbookKind::Flag},
    {ELogbookColumn::FuelUsedKg, "fuel_used_kg", ELogbookKind::Number},
    {ELogbookColumn::FuelKgPerNm, "fuel_kg_per_nm", ELogbookKind::Number},
    {ELogbookColumn::FuelCostEur, "fuel_cost_eur", ELogbookKind::Number},
};

namespace logbook_detail {

constexpr bool ColumnsInOrder()
{
    if (std::size(kLogbookColumns) != kLogbookColumnCount)
        return false;
    for (std::size_t i = 0; i < kLogbookColumnCount; ++i)
        if (std::size_t(kLogbookColumns[i].Column) != i)
            return false;
    return true;
}
static_assert(ColumnsInOrder(), "the column table lists every column once, in enum order");

constexpr std::size_t HeaderSize()
{
    std::size_t n = kLogbookColumnCount - 1; // the separators
    for (const TLogbookColumn& c : kLogbookColumns)
        n += c.Name.size();
    return n;
}

constexpr std::array<char, HeaderSize()> HeaderChars()
{
    std::array<char, HeaderSize()> out{};
    std::size_t p = 0;
    for (const TLogbookColumn& c : kLogbookColumns) {
        if (p > 0)
            out[p++] = ';';
        for (char ch : c.Name)
            out[p++] = ch;
    }
    return out;
}

inline constexpr std::array<char, HeaderSize()> kHeaderChars = HeaderChars();

// For each figure of group G, the column of the same name (kLogbookColumnCount when the logbook has
// none). A column whose kind does not fit the figure's type stops the build.
template <class G>
constexpr auto FigureColumns()
{
    constexpr auto& members = TFigureNames<G>::Members;
    std::array<std::size_t, std::size(members)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = kLogbookColumnCount;
        for (const TLogbookColumn& c : kLogbookColumns) {
            if (c.Name != members[i].Name)
                continue;
            const ELogbookKind kind = std::holds_alternative<bool G::*>(members[i].Ref)  ? ELogbookKind::Flag
                                      : std::holds_alternative<int G::*>(members[i].Ref) ? ELogbookKind::Integer
                                                                                         : ELogbookKind::Number;
            if (c.Kind != kind)
                throw "a logbook column does not fit the figure of its name";
            out[i] = std::size_t(c.Column);
        }
    }
    return out;
}

template <class G>
inline constexpr auto kFigureColumns = FigureColumns<G>();

} // namespace logbook_detail

// The column names joined by ";" (no line end).
inline constexpr std::string_view kLogbookHeaderLine(logbook_detail::kHeaderChars.data(),
                                                     logbook_detail::kHeaderChars.size());

// One record being written: every column is set by name, the line comes out in file order. A column
// left unset is written as its empty value (empty text, 0).
class TLogbookRecordWriter {
public:
    TLogbookRecordWriter();
    TLogbookRecordWriter& Text(ELogbookColumn column, std::string_view value);
    TLogbookRecordWriter& Number(ELogbookColumn column, double value);
    TLogbookRecordWriter& Integer(ELogbookColumn column, int64_t value);
    TLogbookRecordWriter& Flag(ELogbookColumn column, bool value);
    // Every column named like a figure of the group, from the group: a figure the logbook carries is
    // written once its column is in the table.
    template <class G>
    TLogbookRecordWriter& Figures(const G& figures);
    // The 48 fields joined by ";", no line end.
    std::string Line() const;

private:
    std::array<std::string, kLogbookColumnCount> FCells;
};

template <class G>
TLogbookRecordWriter& TLogbookRecordWriter::Figures(const G& figures)
{
    const auto& columns = logbook_detail::kFigureColumns<G>;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == kLogbookColumnCount)
            continue;
        const ELogbookColumn column = ELogbookColumn(columns[i]);
        VisitFigure(figures, TFigureNames<G>::Members[i], [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>)
                Flag(column, value);
            else if constexpr (std::is_same_v<T, int>)
                Integer(column, value);
            else
                Number(column, value);
        });
    }
    return *this;
}

// One record line read back. Older logbooks have shorter lines: a missing field reads as empty text
// or NaN.
class TLogbookRecord {
public:
    explicit TLogbookRecord(std::string_view line);
    // Number of fields on the line.
    std::size_t FieldCount() const { return FFields.size(); }
    // The field without surrounding blanks.
    std::string Text(ELogbookColumn column) const;
    // The field as a finite number; NaN when missing or not a number.
    double Number(ELogbookColumn column) const;

private:
    std::vector<std::string> FFields;
};

// The record lines of a logbook text: the first line (the header, whatever its columns) and blank lines
// are left out; byte-order mark, CR LF or LF.
std::vector<TLogbookRecord> ReadLogbookRecords(std::string_view text);

// The data lines of a logbook text as they stand (no line end), header and blank lines left out, in file
// order: what the logbook window lists and what a deletion names.
std::vector<std::string> ReadLogbookDataLines(std::string_view text);

// Removes the last data line exactly equal to `line` (never the header) and rewrites the file atomically
// with its byte-order mark; every other line keeps its bytes. False when no line matched (nothing is
// written); EVantrelError when the file cannot be read or rewritten.
bool RemoveLogbookLine(const std::string& logbookPath, std::string_view line);

// The upgraded content for an existing logbook's content (byte-order mark already removed); the same
// text when nothing is to change.
std::string UpgradeLogbookContent(const std::string& content);

// Header upkeep: creates the file with the header, or puts the current header over an old one. Errors are
// swallowed (the append is tried all the same); returns whether the file is in order.
bool UpkeepLogbookHeader(const std::string& logbookPath);

// Appends the line and CR LF; a new or empty file starts with the byte-order mark. EVantrelError on failure.
void AppendLogbookLine(const std::string& logbookPath, const std::string& line);

// Whether the logbook already holds a line of this flight (same flight key, same takeoff time): the end
// of a flight recorded before a restart is not entered a second time. False when it cannot be read.
bool LogbookHoldsFlight(const std::string& logbookPath, std::string_view flightKey, std::string_view takeoffLocal);

} // namespace vantrel
