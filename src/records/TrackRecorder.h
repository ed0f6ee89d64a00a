#pragma once
// The flown track, kept per flight key in Tracks/<key>.track.csv so it survives a restart. A point is kept
// when the aircraft has moved far enough or turned since the last one, as the map draws it, so straight
// legs stay light; at 50000 points the track is thinned evenly, so it always starts at the departure.
// While no key is known, points wait in a pending list and move into the track once the key is set.
// Track file: UTF-8 with a byte-order mark, no header, one "lat,lon" line per point, CR LF after every
// line, numbers in the general decimal form.

#include "sim/AircraftSample.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

struct TTrackPoint {
    double Latitude = 0;  // degrees, north positive
    double Longitude = 0; // degrees, east positive
};
// A deque: the pending list drops its oldest point at the bound, which a vector pays with a move of the
// whole list.
using TTrackPointList = std::deque<TTrackPoint>;

inline constexpr std::size_t kMaxTrackPoints = 50000;
inline constexpr uint64_t kTrackSaveIntervalMs = 5000;
// A point closer than this to the last one is not kept; one this far or farther always is (NM).
inline constexpr double kTrackMinStepNm = 0.02;
inline constexpr double kTrackMaxStepNm = 0.5;
// In between, a point is kept when the heading turned by this much since the last kept point (degrees).
inline constexpr double kTrackTurnDegrees = 2;

// The track state (fields of the main window in the original design).
struct TTrackState {
    TTrackPointList FTrackPoints;        // track of the key in force, oldest first
    TTrackPointList FPendingTrackPoints; // points taken while no key is known
    std::string FTrackFlightKey;         // key in force; empty while unknown
    bool FTrackDirty = false;            // points not yet written to the file
    uint64_t FLastTrackSaveTick = 0;     // last write (or reset) of the file
    // Cleared at start-up with the rest; no operation sets it today.
    bool FResetTrackOnNextKey = false;
    double FLastTrackHeading = 0; // heading at the last kept point, degrees
    // What the track file on disk holds, so that a save appends only the points added since the last
    // one: its key, its size in bytes, and how many points of FTrackPoints (the first and the last of
    // them) it holds. Anything else (list loaded, replaced, thinned, emptied; the file changed behind our
    // back) rewrites the file whole.
    std::string FFileKey;
    uint64_t FFileSize = 0;
    std::size_t FFilePoints = 0;
    TTrackPoint FFileFirst, FFileLast;
};

// Finite, latitude in [-90, 90], longitude in [-180, 180], and not both within 0.000001 of zero.
bool IsValidTrackPosition(double latitude, double longitude);
// The list is not empty and its last point is less than 0.00005 degrees away on both axes.
bool IsNearDuplicateTrackPoint(const TTrackPointList& list, double latitude, double longitude);

// BufferPendingTrackPoint: while no key is known, the sample's position joins the pending list
// (invalid and near-duplicate positions dropped; the oldest point goes beyond 50000).
void BufferPendingTrackPoint(TTrackState& track, const TAircraftSample& sample);
// AppendTrackPoint: once a key is known, the sample's position joins the track (same filters) when it lies
// kTrackMaxStepNm or more from the last point, or kTrackMinStepNm or more with a turn of kTrackTurnDegrees
// or more (the first point always); beyond 50000 points every second point goes (first and last kept).
// Marks the track dirty and saves the file when 5000 ms or more have passed since FLastTrackSaveTick.
// No allocation besides the list's own growth, except for the periodic save.
// Returns whether a point was appended. A failed save throws EVantrelError.
bool AppendTrackPoint(TTrackState& track, const TAircraftSample& sample, uint64_t now);
// The same without the save: whether the point was kept (the track is then dirty).
bool AddTrackPoint(TTrackState& track, const TAircraftSample& sample);
// The periodic save is due: 5000 ms or more since FLastTrackSaveTick.
inline bool TrackSaveDue(const TTrackState& track, uint64_t now)
{
    return now - track.FLastTrackSaveTick >= kTrackSaveIntervalMs;
}

// SaveTrackFile: brings TrackFilePath(FTrackFlightKey) to the whole track (invalid points left out) when a key is set,
// the track is dirty and holds a point; the new points are appended in one write while the file is the one last
// written, else the file is replaced atomically. Then clears FTrackDirty and sets FLastTrackSaveTick = now. Returns
// whether it wrote; write failures throw EVantrelError.
bool SaveTrackFile(TTrackState& track, uint64_t now);
// A save of the track in two halves: prepared with the track on the sample's thread, written on the
// writer's, so the disk is never waited for between two samples.
struct TTrackWrite {
    std::string Key;     // the file is TrackFilePath(Key)
    bool Append = false; // only the new lines, onto a file of ExpectedSize bytes
    uint64_t ExpectedSize = 0;
    std::string Lines;      // appended lines
    TTrackPointList Points; // otherwise: the whole track
};
// What SaveTrackFile would write, counted as written: FTrackDirty cleared, FLastTrackSaveTick = now, the
// file noted as holding the whole track. False (nothing prepared) when there is nothing to save.
bool PrepareTrackSave(TTrackState& track, uint64_t now, TTrackWrite& out);
enum class ETrackWritten { Written, FileChanged };
// Writes a prepared save. FileChanged: the file to append to is not the one noted (deleted, changed by
// someone else) and nothing was written. A failed write throws EVantrelError.
ETrackWritten WriteTrackSave(const TTrackWrite& save);
// A prepared save did not reach the file: the track is dirty again and its next save writes it whole.
void ForgetTrackFile(TTrackState& track);

// LoadTrackFile: replaces FTrackPoints with the points of the key's file (empty for an empty key or a
// missing / unreadable file). A last line without its CR LF is a torn append and is left out.
void LoadTrackFile(TTrackState& track, const std::string& key);

// The file text of a track (byte-order mark, one line per valid point, CR LF after each).
std::string FormatTrackFileText(const TTrackPointList& points);
// Halves the list evenly: every second point goes, the first and the last stay.
void ThinTrackPoints(TTrackPointList& points);
// Points of a track file text (a byte-order mark is skipped). A line is split at every ","; it is
// skipped when it has fewer than two parts or either of the first two is not an invariant decimal
// number; further parts are ignored; invalid positions are dropped. No near-duplicate test, no bound.
TTrackPointList ParseTrackFileText(std::string_view text);
// An invariant decimal number ("." separator, optional sign and exponent, surrounding blanks allowed).
bool ParseInvariantDouble(std::string_view text, double& value);

// On a key switch: moves the pending points into the track (invalid and near duplicates of the track
// skipped, no bound), empties the pending list, sets FTrackDirty to whether a point moved and
// FLastTrackSaveTick = now. Returns the number of points moved.
std::size_t MovePendingTrackPoints(TTrackState& track, uint64_t now);

// The EFB route's departure or destination changed: saves the track, clears the key, empties the
// track (and the pending list when a key was in force), FTrackDirty = false. The caller then sends the
// empty track to the map. A failed save throws EVantrelError before anything is cleared.
void ResetTrackForRouteChange(TTrackState& track, uint64_t now);
// DeleteTrack (steps 2-3 without the dialog and the map): deletes the file of the key in force, empties
// both lists, FTrackDirty = false, FLastTrackSaveTick = now; the key stays. Throws EVantrelError (the
// lists untouched) when the file cannot be deleted; the caller shows
// "Suppression tracé impossible : " + message.
void DeleteTrack(TTrackState& track, uint64_t now);
// The pause abort: deletes the file of the key in force (errors ignored) and empties FTrackPoints.
void DiscardTrackForPauseAbort(TTrackState& track);

// SendAircraftTrack text: "setAircraftTrack([[lat,lon],...]);" with the invalid points left out.
std::string BuildAircraftTrackCall(const TTrackPointList& points);

} // namespace vantrel
