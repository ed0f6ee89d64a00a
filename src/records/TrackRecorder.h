#pragma once
// The flown track: one point per aircraft sample (invalid positions and near duplicates dropped, at most
// 50000 points), kept per flight key in Tracks/<key>.track.csv so it survives a restart. While no key is
// known, points wait in a pending list and move into the track once the key is set.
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
// A deque: at the 50000-point bound every new point drops the oldest, which a vector pays with a move
// of the whole list.
using TTrackPointList = std::deque<TTrackPoint>;

inline constexpr std::size_t kMaxTrackPoints = 50000;
inline constexpr uint64_t kTrackSaveIntervalMs = 5000;

// The track state (fields of the main window in the original design).
struct TTrackState {
    TTrackPointList FTrackPoints;        // track of the key in force, oldest first
    TTrackPointList FPendingTrackPoints; // points taken while no key is known
    std::string FTrackFlightKey;         // key in force; empty while unknown
    bool FTrackDirty = false;            // points not yet written to the file
    uint64_t FLastTrackSaveTick = 0;     // last write (or reset) of the file
    // Cleared at start-up with the rest; no operation sets it today.
    bool FResetTrackOnNextKey = false;
    // The file's lines of the first FFileTextPoints points of FTrackPoints, from FFileTextStart on
    // (without byte-order mark), kept so that a save formats only the points added since the last one.
    std::string FFileText;
    std::size_t FFileTextStart = 0;
    std::size_t FFileTextPoints = 0;
    TTrackPoint FFileTextFirst, FFileTextLast; // to see that the list was not replaced meanwhile
};

// Finite, latitude in [-90, 90], longitude in [-180, 180], and not both within 0.000001 of zero.
bool IsValidTrackPosition(double latitude, double longitude);
// The list is not empty and its last point is less than 0.00005 degrees away on both axes.
bool IsNearDuplicateTrackPoint(const TTrackPointList& list, double latitude, double longitude);

// BufferPendingTrackPoint: while no key is known, the sample's position joins the pending list
// (invalid and near-duplicate positions dropped; the oldest point goes beyond 50000).
void BufferPendingTrackPoint(TTrackState& track, const TAircraftSample& sample);
// AppendTrackPoint: once a key is known, the sample's position joins the track (same filters and
// bound), marks it dirty and saves the file when 5000 ms or more have passed since FLastTrackSaveTick.
// No allocation besides the list's own growth, except for the periodic save.
// Returns whether a point was appended. A failed save throws EVantrelError.
bool AppendTrackPoint(TTrackState& track, const TAircraftSample& sample, uint64_t now);

// SaveTrackFile: writes the whole track (invalid points left out) to TrackFilePath(FTrackFlightKey),
// replacing the file atomically, when a key is set, the track is dirty and holds a point; then clears
// FTrackDirty and sets FLastTrackSaveTick = now. Returns whether it wrote; write failures throw
// EVantrelError.
bool SaveTrackFile(TTrackState& track, uint64_t now);
// LoadTrackFile: replaces FTrackPoints with the points of the key's file (empty for an empty key or a
// missing / unreadable file).
void LoadTrackFile(TTrackState& track, const std::string& key);

// The file text of a track (byte-order mark, one line per valid point, CR LF after each).
std::string FormatTrackFileText(const TTrackPointList& points);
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
