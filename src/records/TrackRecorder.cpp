/*
 * Records the aircraft's drawn path for a flight key and mirrors it in a track file of "lat,lon"
 * lines. Points that arrive before a key exists go to a bounded pending list, which
 * MovePendingTrackPoints moves in later. After that, AddTrackPoint keeps a point only when it is
 * valid, not a near duplicate, and far or turned enough from the last one. PrepareTrackSave
 * chooses between appending new lines and a full rewrite and updates the remembered file state.
 * WriteTrackSave does the disk work, and SaveTrackFile joins the two and falls back to a rewrite
 * when the file changed.
 */
#include "records/TrackRecorder.h"

#include "platform/Environment.h"
#include "platform/TextFile.h"
#include "records/FlightFiles.h"
#include "util/Errors.h"
#include "util/Geo.h"
#include "util/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace vantrel {

namespace {

// A position within this many degrees of 0 on both axes counts as no position.
constexpr double kNullPositionEpsilon = 0.000001;
// A point closer than this in both latitude and longitude to the list's last point is treated as
// the same point.
constexpr double kNearDuplicateDegrees = 0.00005;

// Appends with the 50000-point bound (pending list): the oldest point goes.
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
    // Once a flight key exists, points go through AddTrackPoint instead. This list only gathers
    // the path drawn before the key is known.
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

// Far enough, or turned enough, from the last kept point to draw a new one.
bool IsTrackStep(const TTrackState& track, double latitude, double longitude, double heading)
{
    if (track.FTrackPoints.empty())
        return true;
    const TTrackPoint& last = track.FTrackPoints.back();
    const double d = DistanceNm(last.Latitude, last.Longitude, latitude, longitude);
    if (!(d >= kTrackMinStepNm))
        return false;
    // This gives the smallest angle between the two headings. For 350 and 10: (350 - 10 + 540) mod
    // 360 = 160, and minus 180 gives -20, a 20 degree turn.
    const double turn = std::fabs(std::fmod(heading - track.FLastTrackHeading + 540.0, 360.0) - 180.0);
    return d >= kTrackMaxStepNm || !(turn < kTrackTurnDegrees);
}

void AppendPointLine(std::string& text, const TTrackPoint& p)
{
    AppendGeneral(text, p.Latitude);
    text += ',';
    AppendGeneral(text, p.Longitude);
    text += "\r\n";
}

// The file on disk holds the first FFilePoints points of the track of the key in force.
bool FileInStep(const TTrackState& track)
{
    const TTrackPointList& points = track.FTrackPoints;
    const std::size_t kept = track.FFilePoints;
    // kept > 0 also keeps front() and points[kept - 1] in range. FFileFirst and FFileLast only
    // mean something while FFilePoints is not 0.
    return kept > 0 && kept <= points.size() && track.FFileKey == track.FTrackFlightKey &&
           SamePoint(points.front(), track.FFileFirst) && SamePoint(points[kept - 1], track.FFileLast);
}

void ForgetFile(TTrackState& track)
{
    track.FFileKey.clear();
    track.FFileSize = 0;
    track.FFilePoints = 0;
}

void NoteFile(TTrackState& track, uint64_t size)
{
    track.FFileKey = track.FTrackFlightKey;
    track.FFileSize = size;
    track.FFilePoints = track.FTrackPoints.size();
    track.FFileFirst = track.FTrackPoints.front();
    track.FFileLast = track.FTrackPoints.back();
}

} // namespace

void ThinTrackPoints(TTrackPointList& points)
{
    if (points.size() < 3)
        return;
    const std::size_t n = points.size();
    std::size_t out = 1;
    // Keeps the first point, every second point from index 2, and the last. For 6 points, indices
    // 0, 2, 4 and 5 remain; for 5 points, 0, 2 and 4.
    for (std::size_t i = 2; i + 1 < n; i += 2)
        points[out++] = points[i];
    points[out++] = points[n - 1];
    points.resize(out);
}

bool AddTrackPoint(TTrackState& track, const TAircraftSample& sample)
{
    if (track.FTrackFlightKey.empty())
        return false;
    const double lat = sample.Latitude, lon = sample.Longitude;
    if (!IsValidTrackPosition(lat, lon) || IsNearDuplicateTrackPoint(track.FTrackPoints, lat, lon) ||
        !IsTrackStep(track, lat, lon, sample.Heading))
        return false;
    track.FTrackPoints.push_back({lat, lon});
    track.FLastTrackHeading = sample.Heading;
    if (track.FTrackPoints.size() > kMaxTrackPoints)
        ThinTrackPoints(track.FTrackPoints); // the file no longer matches: the next save rewrites it
    track.FTrackDirty = true;
    return true;
}

bool AppendTrackPoint(TTrackState& track, const TAircraftSample& sample, uint64_t now)
{
    if (!AddTrackPoint(track, sample))
        return false;
    if (TrackSaveDue(track, now))
        SaveTrackFile(track, now);
    return true;
}

std::string FormatTrackFileText(const TTrackPointList& points)
{
    // These are the 3 bytes of the UTF-8 byte-order mark, which PrepareTrackSave counts when it
    // predicts the file size.
    std::string text = "\xEF\xBB\xBF";
    text.reserve(3 + points.size() * 40);
    for (const TTrackPoint& p : points)
        if (IsValidTrackPosition(p.Latitude, p.Longitude))
            AppendPointLine(text, p);
    return text;
}

bool PrepareTrackSave(TTrackState& track, uint64_t now, TTrackWrite& out)
{
    // There is nothing to write without a key, without new points since the last save, or with no
    // points at all.
    if (track.FTrackFlightKey.empty() || !track.FTrackDirty || track.FTrackPoints.empty())
        return false;
    out.Key = track.FTrackFlightKey;
    out.Lines.clear();
    out.Points.clear();
    // In flight only the new points are appended, in one write: a kill leaves the file as it was or with
    // a torn last line, which the reader drops. The disk is not waited for (a power loss costs at most
    // the last seconds of the drawn path, never the flight).
    out.Append = FileInStep(track);
    if (out.Append) {
        out.ExpectedSize = track.FFileSize;
        for (std::size_t i = track.FFilePoints; i < track.FTrackPoints.size(); ++i) {
            const TTrackPoint& p = track.FTrackPoints[i];
            if (IsValidTrackPosition(p.Latitude, p.Longitude))
                AppendPointLine(out.Lines, p);
        }
        // out.Lines.size() is the byte count appended, so the remembered size matches the file
        // after the append. FFilePoints counts every point, including invalid ones that wrote no
        // line.
        NoteFile(track, track.FFileSize + out.Lines.size());
    } else {
        out.Points = track.FTrackPoints;
        // Starts at the 3 bytes of the byte-order mark and adds each valid line exactly as
        // FormatTrackFileText writes it.
        uint64_t size = 3;
        std::string line;
        // The size the file will have, so that the next save can append to it.
        for (const TTrackPoint& p : out.Points) {
            if (!IsValidTrackPosition(p.Latitude, p.Longitude))
                continue;
            line.clear();
            AppendPointLine(line, p);
            size += line.size();
        }
        NoteFile(track, size);
    }
    // The dirty flag and the save tick change before any write is attempted. A failed or
    // mismatched write must therefore be followed by ForgetTrackFile, as in SaveTrackFile, to make
    // the points dirty again.
    track.FTrackDirty = false;
    track.FLastTrackSaveTick = now;
    return true;
}

ETrackWritten WriteTrackSave(const TTrackWrite& save)
{
    std::string error;
    const std::string path = TrackFilePath(save.Key);
    if (save.Append) {
        // Any result other than Appended or Failed is reported as FileChanged, which SaveTrackFile
        // answers with a whole rewrite.
        const EAppendResult r = AppendToFileOfSize(path, save.ExpectedSize, save.Lines, &error);
        if (r == EAppendResult::Failed)
            throw EVantrelError(error);
        return r == EAppendResult::Appended ? ETrackWritten::Written : ETrackWritten::FileChanged;
    }
    if (!ReplaceFileParts(path, {FormatTrackFileText(save.Points)}, EFileDurability::ProcessKill, &error))
        throw EVantrelError(error);
    return ETrackWritten::Written;
}

void ForgetTrackFile(TTrackState& track)
{
    ForgetFile(track);
    // With the file state forgotten, the next PrepareTrackSave can no longer append, so it
    // rewrites the whole file.
    track.FTrackDirty = !track.FTrackPoints.empty();
}

bool SaveTrackFile(TTrackState& track, uint64_t now)
{
    TTrackWrite save;
    if (!PrepareTrackSave(track, now, save))
        return false;
    try {
        if (WriteTrackSave(save) == ETrackWritten::Written)
            return true;
        // The file changed behind our back: written whole.
        ForgetTrackFile(track);
        if (!PrepareTrackSave(track, now, save) || WriteTrackSave(save) == ETrackWritten::Written)
            return true;
    } catch (const EVantrelError&) {
        // On a write error the remembered file state is dropped and the points stay dirty before
        // the error reaches the caller.
        ForgetTrackFile(track);
        throw;
    }
    ForgetTrackFile(track);
    throw EVantrelError("Écriture du tracé impossible");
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
    // Letters other than e and E are refused, so "inf" and "nan", which from_chars would read,
    // never parse.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed, so "1.5e" stops early and fails. An out-of-range value such
    // as "1e999" fails through ec.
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
        // CR LF counts as one line end, as does a lone CR or LF.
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
    // Memory and file state are cleared first, so any early return leaves an empty track that is
    // not trusted for appends.
    track.FTrackPoints.clear();
    ForgetFile(track);
    if (key.empty())
        return;
    const std::string path = TrackFilePath(key);
    std::string text;
    if (!FileExists(path) || !ReadFileBytes(path, text, EReadLinks::Refuse))
        return;
    const std::size_t lastEnd = text.rfind('\n');
    // The file counts as torn when it holds more than a BOM and its last byte is not LF. Only the
    // text up to the last LF is then parsed, so "1,2\r\n3,4" reads only 1,2.
    const bool torn = !WithoutBom(text).empty() && lastEnd != text.size() - 1;
    track.FTrackPoints = ParseTrackFileText(
        torn ? std::string_view(text).substr(0, lastEnd == std::string::npos ? 0 : lastEnd + 1) : text);
    // A whole file can take appends at once; a torn one is rewritten at the next save.
    if (!torn && !track.FTrackPoints.empty() && key == track.FTrackFlightKey) {
        track.FFileKey = key;
        // This byte count, BOM included, is the size that WriteTrackSave expects before appending.
        track.FFileSize = text.size();
        track.FFilePoints = track.FTrackPoints.size();
        track.FFileFirst = track.FTrackPoints.front();
        track.FFileLast = track.FTrackPoints.back();
    }
}

std::size_t MovePendingTrackPoints(TTrackState& track, uint64_t now)
{
    std::size_t moved = 0;
    for (const TTrackPoint& p : track.FPendingTrackPoints) {
        // Each pending point is checked against the last point already in the track, so it is not
        // a near duplicate of a loaded path's end.
        if (!IsValidTrackPosition(p.Latitude, p.Longitude) ||
            IsNearDuplicateTrackPoint(track.FTrackPoints, p.Latitude, p.Longitude))
            continue;
        track.FTrackPoints.push_back(p); // no bound while moving in
        ++moved;
    }
    track.FPendingTrackPoints.clear();
    // The dirty flag is set from this move alone, and the save tick restarts at now.
    track.FTrackDirty = moved > 0;
    track.FLastTrackSaveTick = now;
    return moved;
}

void ResetTrackForRouteChange(TTrackState& track, uint64_t now)
{
    // The save runs first, so if it throws, the key and points are left untouched.
    SaveTrackFile(track, now);
    const bool hadKey = !track.FTrackFlightKey.empty();
    track.FTrackFlightKey.clear();
    track.FTrackPoints.clear();
    track.FTrackDirty = false;
    // Pending points gathered while no key existed are kept for the next key. They are dropped
    // only when a keyed track is reset.
    if (hadKey)
        track.FPendingTrackPoints.clear();
}

void DeleteTrack(TTrackState& track, uint64_t now)
{
    if (!track.FTrackFlightKey.empty()) {
        const std::string path = TrackFilePath(track.FTrackFlightKey);
        std::string error;
        // A failed delete throws before memory is cleared, so the track stays as it was.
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
    // A folder that cannot be reached holds no track to delete.
    if (!track.FTrackFlightKey.empty())
        CleanUpFlightFiles([&] { DeleteFileIfPresent(TrackFilePath(track.FTrackFlightKey)); });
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
        // The comma goes before every kept point except the first, so an empty list gives
        // "setAircraftTrack([]);".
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
