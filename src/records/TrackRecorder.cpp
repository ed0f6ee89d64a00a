#include "records/TrackRecorder.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "util/Errors.h"
#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kNullPositionEpsilon = 0.000001;
constexpr double kNearDuplicateDegrees = 0.00005;

// Appends with the 50000-point bound: the oldest point goes.
void AppendBounded(TTrackPointList& list, double latitude, double longitude)
{
    list.push_back({latitude, longitude});
    if (list.size() > kMaxTrackPoints)
        list.pop_front();
}

bool IsBlankByte(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

bool IsValidTrackPosition(double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return false;
    return !(std::fabs(latitude) <= kNullPositionEpsilon && std::fabs(longitude) <= kNullPositionEpsilon);
}

bool IsNearDuplicateTrackPoint(const TTrackPointList& list, double latitude, double longitude)
{
    if (list.empty())
        return false;
    const TTrackPoint& last = list.back();
    return std::fabs(last.Latitude - latitude) < kNearDuplicateDegrees &&
           std::fabs(last.Longitude - longitude) < kNearDuplicateDegrees;
}

void BufferPendingTrackPoint(TTrackState& track, const TAircraftSample& sample)
{
    if (!track.FTrackFlightKey.empty())
        return;
    const double lat = sample.Latitude, lon = sample.Longitude;
    if (!IsValidTrackPosition(lat, lon) || IsNearDuplicateTrackPoint(track.FPendingTrackPoints, lat, lon))
        return;
    AppendBounded(track.FPendingTrackPoints, lat, lon);
}

namespace {

bool SamePoint(const TTrackPoint& a, const TTrackPoint& b)
{
    return a.Latitude == b.Latitude && a.Longitude == b.Longitude;
}

// The oldest point left the track: its line leaves the kept file text too.
void DropFirstFileTextLine(TTrackState& track, const TTrackPoint& dropped)
{
    if (track.FFileTextPoints == 0)
        return;
    if (IsValidTrackPosition(dropped.Latitude, dropped.Longitude)) {
        const std::size_t end = track.FFileText.find('\n', track.FFileTextStart);
        track.FFileTextStart = end == std::string::npos ? track.FFileText.size() : end + 1;
    }
    if (--track.FFileTextPoints > 0)
        track.FFileTextFirst = track.FTrackPoints.front();
}

// The kept file text brought up to the track: only new points are formatted while the text still
// describes the track's first points; anything else (list loaded, replaced, emptied) formats it again.
void UpdateTrackFileText(TTrackState& track)
{
    const TTrackPointList& points = track.FTrackPoints;
    const std::size_t kept = track.FFileTextPoints;
    const bool inStep = kept <= points.size() && (kept == 0 ? track.FFileTextStart == track.FFileText.size()
                                                            : SamePoint(points.front(), track.FFileTextFirst) &&
                                                                  SamePoint(points[kept - 1], track.FFileTextLast));
    if (!inStep) {
        track.FFileText.clear();
        track.FFileTextStart = 0;
        track.FFileTextPoints = 0;
    } else if (track.FFileTextStart > track.FFileText.size() / 2) {
        track.FFileText.erase(0, track.FFileTextStart); // dropped lines, moved out once in a while
        track.FFileTextStart = 0;
    }
    for (std::size_t i = track.FFileTextPoints; i < points.size(); ++i) {
        const TTrackPoint& p = points[i];
        if (!IsValidTrackPosition(p.Latitude, p.Longitude))
            continue;
        AppendGeneral(track.FFileText, p.Latitude);
        track.FFileText += ',';
        AppendGeneral(track.FFileText, p.Longitude);
        track.FFileText += "\r\n";
    }
    track.FFileTextPoints = points.size();
    if (!points.empty()) {
        track.FFileTextFirst = points.front();
        track.FFileTextLast = points.back();
    }
}

} // namespace

bool AppendTrackPoint(TTrackState& track, const TAircraftSample& sample, uint64_t now)
{
    if (track.FTrackFlightKey.empty())
        return false;
    const double lat = sample.Latitude, lon = sample.Longitude;
    if (!IsValidTrackPosition(lat, lon) || IsNearDuplicateTrackPoint(track.FTrackPoints, lat, lon))
        return false;
    track.FTrackPoints.push_back({lat, lon});
    if (track.FTrackPoints.size() > kMaxTrackPoints) {
        const TTrackPoint dropped = track.FTrackPoints.front();
        track.FTrackPoints.pop_front();
        DropFirstFileTextLine(track, dropped);
    }
    track.FTrackDirty = true;
    if (now - track.FLastTrackSaveTick >= kTrackSaveIntervalMs)
        SaveTrackFile(track, now);
    return true;
}

std::string FormatTrackFileText(const TTrackPointList& points)
{
    std::string text = "\xEF\xBB\xBF";
    text.reserve(3 + points.size() * 40);
    for (const TTrackPoint& p : points) {
        if (!IsValidTrackPosition(p.Latitude, p.Longitude))
            continue;
        AppendGeneral(text, p.Latitude);
        text += ',';
        AppendGeneral(text, p.Longitude);
        text += "\r\n";
    }
    return text;
}

bool SaveTrackFile(TTrackState& track, uint64_t now)
{
    if (track.FTrackFlightKey.empty() || !track.FTrackDirty || track.FTrackPoints.empty())
        return false;
    std::string error;
    // Rewritten every 5 s in flight: a kill leaves the previous whole file, and the disk is not waited for
    // (a power loss costs at most the last seconds of the drawn path, never the flight).
    UpdateTrackFileText(track);
    if (!ReplaceFileParts(TrackFilePath(track.FTrackFlightKey),
                          {"\xEF\xBB\xBF", std::string_view(track.FFileText).substr(track.FFileTextStart)},
                          EFileDurability::ProcessKill, &error))
        throw EVantrelError(error);
    track.FTrackDirty = false;
    track.FLastTrackSaveTick = now;
    return true;
}

bool ParseInvariantDouble(std::string_view text, double& value)
{
    while (!text.empty() && IsBlankByte(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankByte(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    // from_chars takes no "+" and accepts "inf" / "nan"; neither is our number form.
    if (text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-')
            return false;
    }
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

TTrackPointList ParseTrackFileText(std::string_view text)
{
    TTrackPointList points;
    text = WithoutBom(text);
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos =
            end + ((end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        const std::size_t c1 = line.find(',');
        if (c1 == std::string_view::npos)
            continue; // fewer than two parts
        const std::size_t c2 = line.find(',', c1 + 1);
        const std::string_view first = line.substr(0, c1);
        const std::string_view second = line.substr(c1 + 1, (c2 == std::string_view::npos ? line.size() : c2) - c1 - 1);
        double lat = 0, lon = 0;
        if (!ParseInvariantDouble(first, lat) || !ParseInvariantDouble(second, lon))
            continue;
        if (IsValidTrackPosition(lat, lon))
            points.push_back({lat, lon});
    }
    return points;
}

void LoadTrackFile(TTrackState& track, const std::string& key)
{
    track.FTrackPoints.clear();
    if (key.empty())
        return;
    const std::string path = TrackFilePath(key);
    std::string text;
    if (!FileExists(path) || !ReadFileBytes(path, text, EReadLinks::Refuse))
        return;
    track.FTrackPoints = ParseTrackFileText(text);
}

std::size_t MovePendingTrackPoints(TTrackState& track, uint64_t now)
{
    std::size_t moved = 0;
    for (const TTrackPoint& p : track.FPendingTrackPoints) {
        if (!IsValidTrackPosition(p.Latitude, p.Longitude) ||
            IsNearDuplicateTrackPoint(track.FTrackPoints, p.Latitude, p.Longitude))
            continue;
        track.FTrackPoints.push_back(p); // no bound while moving in
        ++moved;
    }
    track.FPendingTrackPoints.clear();
    track.FTrackDirty = moved > 0;
    track.FLastTrackSaveTick = now;
    return moved;
}

void ResetTrackForRouteChange(TTrackState& track, uint64_t now)
{
    SaveTrackFile(track, now);
    const bool hadKey = !track.FTrackFlightKey.empty();
    track.FTrackFlightKey.clear();
    track.FTrackPoints.clear();
    track.FTrackDirty = false;
    if (hadKey)
        track.FPendingTrackPoints.clear();
}

void DeleteTrack(TTrackState& track, uint64_t now)
{
    if (!track.FTrackFlightKey.empty()) {
        const std::string path = TrackFilePath(track.FTrackFlightKey);
        std::string error;
        if (FileExists(path) && !DeleteFileIfPresent(path, &error))
            throw EVantrelError(error);
    }
    track.FTrackPoints.clear();
    track.FPendingTrackPoints.clear();
    track.FTrackDirty = false;
    track.FLastTrackSaveTick = now;
}

void DiscardTrackForPauseAbort(TTrackState& track)
{
    if (!track.FTrackFlightKey.empty()) {
        try {
            DeleteFileIfPresent(TrackFilePath(track.FTrackFlightKey));
        } catch (const EVantrelError&) {
        }
    }
    track.FTrackPoints.clear();
}

std::string BuildAircraftTrackCall(const TTrackPointList& points)
{
    std::string call = "setAircraftTrack([";
    call.reserve(20 + points.size() * 40);
    bool first = true;
    for (const TTrackPoint& p : points) {
        if (!IsValidTrackPosition(p.Latitude, p.Longitude))
            continue;
        if (!first)
            call += ',';
        first = false;
        call += '[';
        AppendGeneral(call, p.Latitude);
        call += ',';
        AppendGeneral(call, p.Longitude);
        call += ']';
    }
    call += "]);";
    return call;
}

} // namespace vantrel
