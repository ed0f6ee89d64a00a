/*
 * Builds the traffic JSON the map page takes and cuts each traffic answer into cycles.
 * HandleTrafficData counts a new cycle on entry 1, drops the user's own echo, refreshes the
 * panel's rows and appends one object per aircraft to FBatch. On the last entry the batch is
 * closed with end:true and sent, and the rows not seen in the cycle start sliding out. OpenBatch
 * and SendBatch share FBatchOpen and FBatchEmpty, which keep the JSON's commas and its open and
 * close order right.
 */
#include "companion/TrafficFeed.h"

#include "companion/TrafficRowText.h"

#include "util/JsonString.h"
#include "util/Math.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

void AppendKey(std::string& out, std::string_view key)
{
    out += ",\"";
    out += key;
    out += "\":";
}

void AppendNumber(std::string& out, std::string_view key, double v)
{
    AppendKey(out, key);
    // NaN and infinities are no JSON; the page reads null as it read them, as no number.
    if (std::isfinite(v))
        AppendGeneral(out, v);
    else
        out += "null";
}

// A non-finite value writes 0, not null; a finite one is rounded to the nearest integer, away from
// zero on halves, so 2.5 gives 3.
void AppendInteger(std::string& out, std::string_view key, double v)
{
    AppendKey(out, key);
    out += std::to_string(std::isfinite(v) ? std::llround(v) : 0);
}

void AppendText(std::string& out, std::string_view key, std::string text)
{
    AppendKey(out, key);
    // Control characters become blanks before escaping, so a title containing a line break reaches
    // the page on one line.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    AppendJsonString(out, text);
}

} // namespace

bool IsOwnAircraftEcho(const TTrafficSample& t, TLastSample user)
{
    if (!user.HasData)
        return false;
    const TAircraftSample& u = *user.Data;
    // Uses a flat approximation: the longitude difference is scaled by the cosine of the mean
    // latitude, and the angular distance in radians times 3440.065 NM is compared with 0.03 NM,
    // about 56 m. The distance, altitude and ground-speed tests must all hold.
    const double dLat = (t.Latitude - u.Latitude) * kDegToRad;
    const double dLon = (t.Longitude - u.Longitude) * kDegToRad * math::Cos((t.Latitude + u.Latitude) / 2 * kDegToRad);
    return std::sqrt(dLat * dLat + dLon * dLon) * 3440.065 < 0.03 && std::fabs(t.Altitude - u.Altitude) < 80 &&
           std::fabs(t.GroundSpeed - u.GroundSpeed) < 8;
}

void AppendTrafficJson(std::string& out, uint32_t objectID, const TTrafficSample& t)
{
    out += "{\"id\":";
    out += std::to_string(objectID);
    AppendNumber(out, "lat", t.Latitude);
    AppendNumber(out, "lon", t.Longitude);
    AppendNumber(out, "alt", t.Altitude);
    AppendNumber(out, "heading", t.Heading);
    AppendNumber(out, "gs", t.GroundSpeed);
    AppendNumber(out, "vs", t.VerticalSpeed);
    out += t.OnGround ? ",\"onGround\":true" : ",\"onGround\":false";
    AppendInteger(out, "engineType", t.EngineType);
    AppendInteger(out, "engineCount", t.EngineCount);
    AppendText(out, "title", CleanAircraftTitle(t.Title()));
    AppendText(out, "category", Trim(t.Category()));
    AppendText(out, "objectClass", Trim(t.ObjectClass()));
    AppendText(out, "atc", Trim(t.ATCId()));
    AppendText(out, "flight", Trim(t.FlightNumber()));
    AppendText(out, "airline", Trim(t.Airline()));
    AppendText(out, "state", Trim(t.TrafficState()));
    out.push_back('}');
}

void TTrafficFeed::HandleTrafficData(uint32_t objectID, uint32_t entryNumber, uint32_t outOf,
                                     const TTrafficSample& data, TLastSample user, uint64_t now)
{
    // Entry 1 starts a cycle. A batch still open from a cycle cut short is sent with end:false,
    // and a new one is opened with begin:true.
    if (entryNumber == 1) {
        ++FTrafficCycle;
        SendBatch(false); // a cycle cut short goes as it stands
        if (FPage.Ready())
            OpenBatch(true);
    }
    // ID 0 is the panel's own row, so a sample carrying that ID never becomes a traffic row or map
    // object.
    if (objectID != 0 && !IsOwnAircraftEcho(data, user)) {
        // A parked aircraft is drawn on the map but has no row.
        if (!TrafficParked(data))
            FPanel.Refresh(objectID, data, user.HasData ? user.Data : nullptr, FTrafficCycle);
        if (FPage.Ready()) {
            if (!FBatchOpen)
                OpenBatch(false); // the page became ready during the cycle
            if (!FBatchEmpty)
                FBatch.push_back(',');
            FBatchEmpty = false;
            AppendTrafficJson(FBatch, objectID, data);
        }
    }
    // The last entry, or any entry past outOf, closes the cycle. Without a ready page there is
    // nothing to send, but the panel still retires the rows that were not seen.
    if (entryNumber >= outOf) {
        if (FPage.Ready()) {
            if (!FBatchOpen)
                OpenBatch(false);
            SendBatch(true);
        }
        FPanel.RetireUnseen(FTrafficCycle, now);
    }
}

void TTrafficFeed::OpenBatch(bool begin)
{
    FBatch.assign(begin ? "{\"begin\":true,\"aircraft\":[" : "{\"begin\":false,\"aircraft\":[");
    FBatchOpen = true;
    FBatchEmpty = true;
}

void TTrafficFeed::SendBatch(bool end)
{
    if (!FBatchOpen)
        return;
    // The flag is cleared before the readiness check, so a batch closed while the page is not
    // ready is dropped and the next cycle starts from a fresh one.
    FBatchOpen = false;
    if (!FPage.Ready())
        return;
    FBatch += end ? "],\"end\":true}" : "],\"end\":false}";
    FPage.ApplyTrafficBatch(FBatch, FCall);
}

void TTrafficFeed::TrafficRowClick(uint32_t objectId)
{
    // A click on an unknown row, or while the page is not ready, is ignored.
    if (FPanel.HasRow(objectId) && FPage.Ready())
        FPage.FocusTraffic(objectId);
}

} // namespace vantrel
