/*
 * Turns each sample's weights and 15 payload stations into the transport figures, and decides the
 * no-freight warning before departure. ClassifyTransport keeps the last plausible weights,
 * classifies the title and station names again only when their text changed, and sums station
 * masses by kind. It then corrects the payload and the passenger and freight split through rules
 * in a fixed order: weights when stations are empty, fenix stations, the remembered payload,
 * freighters. UpdateNoFreightWarning reads the freight figure this leaves.
 */
#include "flight/TransportClassification.h"

#include "util/NumberFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string_view>

namespace vantrel {

namespace {

constexpr double kFenixKgPerPassenger = 80.0;
constexpr double kEstimatedKgPerPassenger = 85.0;
// Below this passenger mass no passenger is assumed, and the payload is not read as passengers.
constexpr double kMinPassengerMassKg = 45.0;
constexpr double kMinPayloadKg = 5.0;
// Readings at or under 100 lbs are treated as unset.
constexpr double kMinValidWeightLbs = 100.0;
constexpr double kPayloadCeilingKg = 100000.0;

// Matched as substrings of the trimmed upper-case name, so CREW also matches AIRCREW and PAX
// matches PAX 1.
constexpr std::string_view kCrewKeywords[] = {"PILOT",   "COPILOT",       "CO-PILOT",   "CREW",
                                              "CAPTAIN", "FIRST OFFICER", "FLIGHT DECK"};
constexpr std::string_view kPassengerKeywords[] = {"PAX",      "PASSENG",     "CABIN",      "SEAT",     "ECONOMY",
                                                   "BUSINESS", "FIRST CLASS", "FRONT PASS", "REAR PASS"};
constexpr std::string_view kFreightKeywords[] = {"CARGO",   "FREIGHT", "BAGGAGE",   "BAGG",
                                                 "LUGGAGE", "HOLD",    "CONTAINER", "MAIL"};
constexpr std::string_view kFreighterTitleKeywords[] = {"P2F", "FREIGHTER", "CARGO", "FREIGHT"};

// A sample text trimmed and upper-cased into a buffer of the caller, without allocating. Only ASCII
// letters change case; the keywords are ASCII, so bytes of other characters never match them anyway.
template <std::size_t N>
std::string_view TrimUpper(std::string_view field, char (&buf)[N])
{
    // Only the first N bytes are looked at, so the result always fits buf; bytes up to 0x20
    // (controls and space) are trimmed at both ends.
    std::size_t b = 0, e = field.size() < N ? field.size() : N;
    while (b < e && static_cast<unsigned char>(field[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(field[e - 1]) <= 0x20)
        --e;
    std::size_t n = 0;
    for (std::size_t i = b; i < e; ++i) {
        const char c = field[i];
        buf[n++] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return std::string_view(buf, n);
}

template <std::size_t K>
bool ContainsAny(std::string_view text, const std::string_view (&keywords)[K])
{
    for (const auto& k : keywords)
        if (text.find(k) != std::string_view::npos)
            return true;
    return false;
}

bool StartsWithSv(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

enum class EStationKind { Crew, Freight, Passenger, Unclassified };

EStationKind ClassifyStation(std::string_view name, bool fenix)
{
    bool crew = ContainsAny(name, kCrewKeywords);
    // Crew keywords win over passenger ones, so CABIN CREW is crew. Freight is tested regardless,
    // and the returns below rank crew over freight over passenger.
    bool passenger = !crew && ContainsAny(name, kPassengerKeywords);
    bool freight = ContainsAny(name, kFreightKeywords);
    // The exact-name rules replace the keyword result rather than add to it; a name matching none
    // of them keeps it.
    if (fenix) {
        if (name == "F/O") {
            crew = true, passenger = false, freight = false;
        } else if (StartsWithSv(name, "OA ") || StartsWithSv(name, "OB ") || StartsWithSv(name, "OC ")) {
            crew = false, passenger = true, freight = false;
        } else if (name == "CP1" || name == "CP3" || name == "CP4" || name == "CP5" || StartsWithSv(name, "CP1 ") ||
                   StartsWithSv(name, "CP3 ") || StartsWithSv(name, "CP4 ") || StartsWithSv(name, "CP5 ")) {
            crew = false, passenger = false, freight = true;
        } else if (name.find("GALLEY") != std::string_view::npos || name.find("WATER") != std::string_view::npos ||
                   name.find("WASTE") != std::string_view::npos) {
            crew = true, passenger = false, freight = false;
        }
    }
    if (crew)
        return EStationKind::Crew;
    if (freight)
        return EStationKind::Freight;
    if (passenger)
        return EStationKind::Passenger;
    return EStationKind::Unclassified;
}

void UpdateLastValidWeights(TTransportState& s, const TAircraftSample& d)
{
    // A reading at or under 100 lbs leaves the last kept value, so a zero sample does not wipe it.
    if (d.TotalWeightLbs > kMinValidWeightLbs)
        s.FLastValidTotalWeightLbs = d.TotalWeightLbs;
    if (d.EmptyWeightLbs > kMinValidWeightLbs)
        s.FLastValidEmptyWeightLbs = d.EmptyWeightLbs;
    // Fuel is kept when not negative and below the last total, or at any value while no total is
    // known yet; 0 lbs is valid.
    if (d.FuelWeightLbs >= 0 && (s.FLastValidTotalWeightLbs <= 0 || d.FuelWeightLbs < s.FLastValidTotalWeightLbs))
        s.FLastValidFuelWeightLbs = d.FuelWeightLbs;
    const double t = s.FLastValidTotalWeightLbs;
    const double f = s.FLastValidFuelWeightLbs;
    // Zero fuel weight is derived from the kept values: total 150000 and fuel 30000 give 120000
    // lbs.
    if (t > kMinValidWeightLbs && f >= 0 && t > f)
        s.FLastValidZeroFuelWeightLbs = t - f;
    if (d.MaxZeroFuelWeightLbs > kMinValidWeightLbs)
        s.FLastValidMaxZeroFuelWeightLbs = d.MaxZeroFuelWeightLbs;
}

template <std::size_t N>
bool SameText(const std::array<char, N>& kept, std::size_t size, std::string_view text)
{
    // Sizes are compared first, so memcmp never reads past either text; a kUnset size never
    // matches, so the first sample classifies every text.
    return size == text.size() && std::memcmp(kept.data(), text.data(), size) == 0;
}

template <std::size_t N>
void KeepText(std::array<char, N>& kept, std::size_t& size, std::string_view text)
{
    // A text longer than N is kept cut to N bytes.
    size = std::min(text.size(), N);
    std::memcpy(kept.data(), text.data(), size);
}

} // namespace

void ClassifyTransport(TTransportState& s, const TAircraftSample& d)
{
    UpdateLastValidWeights(s, d);
    const double T = s.FLastValidTotalWeightLbs;
    const double E = s.FLastValidEmptyWeightLbs;
    const double F = s.FLastValidFuelWeightLbs;

    TTransportTextCache& cache = s.FTextCache;
    // Title keywords are searched again only when the title text changed since the last sample.
    if (!SameText(cache.Title, cache.TitleSize, d.Title())) {
        // The title as CleanAircraftTitle gives it, upper case.
        char titleBuf[TAircraftSample::kTitleCapacity];
        std::string_view title = TrimUpper(d.Title(), titleBuf);
        if (StartsWithSv(title, "AIGAIM_"))
            title.remove_prefix(7);
        const bool fenixNow = title.find("FENIX") != std::string_view::npos;
        // Emptying the kept station sizes makes all 15 station names compare as changed below, so
        // every kind is classified again with the new flag.
        if (fenixNow != cache.Fenix)
            cache.NameSizes = TTransportTextCache::MakeUnset(); // the stations read otherwise
        cache.Freighter = ContainsAny(title, kFreighterTitleKeywords);
        cache.Fenix = fenixNow;
        KeepText(cache.Title, cache.TitleSize, d.Title());
    }
    const bool freighter = cache.Freighter;
    const bool fenix = cache.Fenix;

    double total = 0, crew = 0, freight = 0, passenger = 0, unclassified = 0;
    int64_t paxCount = 0;
    // Negative station weights count as 0 before conversion to kg; total sums every station
    // whatever its kind.
    for (int i = 0; i < 15; ++i) {
        const double w = std::max(0.0, d.PayloadStationWeights[i]) * kKgPerLb;
        total += w;
        const std::string_view raw = d.PayloadStationName(i);
        // The kind is recomputed only for a name whose text changed, using the fenix flag settled
        // above.
        if (!SameText(cache.Names[std::size_t(i)], cache.NameSizes[std::size_t(i)], raw)) {
            char nameBuf[TAircraftSample::kStationNameCapacity];
            const std::string_view name = TrimUpper(raw, nameBuf);
            cache.Kinds[std::size_t(i)] = static_cast<unsigned char>(ClassifyStation(name, fenix));
            KeepText(cache.Names[std::size_t(i)], cache.NameSizes[std::size_t(i)], raw);
        }
        switch (static_cast<EStationKind>(cache.Kinds[std::size_t(i)])) {
        case EStationKind::Crew:
            crew += w;
            break;
        case EStationKind::Freight:
            freight += w;
            break;
        case EStationKind::Passenger: {
            passenger += w;
            // Object counts are rounded half to even, and only positive ones add passengers.
            const int64_t objects = RoundHalfEven(d.PayloadStationObjects[i]);
            if (objects > 0)
                paxCount += objects;
            break;
        }
        case EStationKind::Unclassified:
            unclassified += w;
            break;
        }
    }

    // Stations that hold something are the payload.
    if (total >= kMinPayloadKg)
        s.FLastValidPayloadKg = total;
    // P starts from the payload last found; each rule below may replace it and sees the earlier
    // rules' result.
    double P = s.FLastValidPayloadKg;

    // Empty stations: the weights tell the payload.
    if (P < kMinPayloadKg && T > kMinValidWeightLbs && E > kMinValidWeightLbs && F >= 0) {
        // Payload from weights: total 150000, fuel 30000 and empty 100000 lbs give 20000 lbs,
        // about 9072 kg, accepted since it lies between 5 kg and 100 t.
        const double p = (T - F - E) * kKgPerLb;
        if (p >= kMinPayloadKg && p < kPayloadCeilingKg) {
            s.FLastValidPayloadKg = p;
            P = p;
        }
    }

    // Fenix stations carry the passengers and freight themselves.
    if (fenix && (passenger >= kMinPassengerMassKg || freight > 0)) {
        // For fenix, the station sums replace both P and the remembered payload and the
        // unclassified share is dropped; passengers count at 80 kg each, at least 1, so 250 kg
        // gives 3.
        P = passenger + freight;
        s.FLastValidPayloadKg = P;
        unclassified = 0;
        if (passenger >= kMinPassengerMassKg)
            paxCount = std::max<int64_t>(1, RoundHalfEven(passenger / kFenixKgPerPassenger));
    }

    // Stations reported empty on this sample: keep the payload found before.
    if (total < kMinPayloadKg && s.FLastValidPayloadKg >= kMinPayloadKg) {
        // For freighters the remembered payload less crew becomes the freight.
        P = s.FLastValidPayloadKg;
        if (freighter) {
            paxCount = 0;
            freight = std::max(0.0, P - crew);
            passenger = 0;
            unclassified = 0;
        }
    }

    // Freighters carry freight only; other aircraft carry passengers unless told otherwise.
    if (freighter) {
        paxCount = 0;
        passenger = 0;
        unclassified = 0;
        // A freighter's payload prefers zero fuel weight minus empty weight when both are valid
        // and the zero fuel weight is larger; otherwise freight is the payload less crew.
        const double zfw = s.FLastValidZeroFuelWeightLbs;
        if (zfw > kMinValidWeightLbs && E > kMinValidWeightLbs && E < zfw) {
            P = (zfw - E) * kKgPerLb;
            s.FLastValidPayloadKg = P;
            freight = P;
        } else {
            freight = std::max(0.0, P - crew);
        }
    } else if (passenger < kMinPassengerMassKg && paxCount == 0 && P >= kMinPassengerMassKg) {
        // A non-freighter with no counted or weighed passengers but at least 45 kg of payload
        // takes the payload less freight and crew as passengers.
        passenger = std::max(passenger, P - freight - crew);
        unclassified = 0;
    }

    // Passengers counted, or estimated from their mass.
    s.FFigures.FTransportPaxEstimated = false;
    // Counted passengers win over an estimate; the estimate uses 85 kg each, at least 1, so 200 kg
    // gives 2 (2.35 rounded) and is flagged as estimated.
    if (paxCount > 0) {
        // Object counts are the aircraft author's numbers: keep an absurd one inside the integer range.
        s.FFigures.FTransportPassengers = int(std::min<int64_t>(paxCount, std::numeric_limits<int>::max()));
    } else if (passenger >= kMinPassengerMassKg) {
        s.FFigures.FTransportPassengers =
            int(std::max<int64_t>(1, RoundHalfEven(passenger / kEstimatedKgPerPassenger)));
        s.FFigures.FTransportPaxEstimated = true;
    } else {
        s.FFigures.FTransportPassengers = 0;
    }

    s.FFigures.FTransportFreightKg = std::max(0.0, freight);
    s.FFigures.FTransportPayloadKg = std::max(0.0, P);
    s.FFigures.FTransportPassengerWeightKg = std::max(0.0, passenger);
    s.FFigures.FTransportCrewWeightKg = std::max(0.0, crew);
    s.FFigures.FTransportUnclassifiedKg = std::max(0.0, unclassified);
}

bool NoFreightWarningShown(const TAircraftSample& d, const TTransportState& s, const TNoFreightWarningInputs& in,
                           bool freightWarningTakeoffOccurred)
{
    const bool enginesRunning = d.AnyEngineCombustion();
    // Shown only before departure: aircraft ready, on the ground, no flight active, no liftoff
    // since the last shutdown, an engine burning and under 1 kg of freight.
    return in.FAircraftReady && d.OnGround && !in.FFlightActive && !freightWarningTakeoffOccurred && enginesRunning &&
           s.FFigures.FTransportFreightKg < 1.0;
}

std::optional<bool> UpdateNoFreightWarning(bool pageReady, const TAircraftSample& d, const TTransportState& s,
                                           const TNoFreightWarningInputs& in, bool& freightWarningTakeoffOccurred)
{
    // A fresh empty lastSent never matches, so every ready call returns the current decision
    // rather than nullopt.
    std::optional<bool> neverSent;
    return UpdateNoFreightWarning(pageReady, d, s, in, freightWarningTakeoffOccurred, neverSent);
}

std::optional<bool> UpdateNoFreightWarning(bool pageReady, const TAircraftSample& d, const TTransportState& s,
                                           const TNoFreightWarningInputs& in, bool& freightWarningTakeoffOccurred,
                                           std::optional<bool>& lastSent)
{
    // The takeoff flag is left untouched while the page is not ready.
    if (!pageReady)
        return std::nullopt;
    const bool enginesRunning = d.AnyEngineCombustion();
    // Engines shut down on the ground after a flight: the next departure may warn again.
    if (freightWarningTakeoffOccurred && d.OnGround && !enginesRunning && !in.FFlightActive)
        freightWarningTakeoffOccurred = false;
    const bool shown = NoFreightWarningShown(d, s, in, freightWarningTakeoffOccurred);
    // The page keeps the warning as it was last set.
    if (lastSent == shown)
        return std::nullopt;
    lastSent = shown;
    return shown;
}

} // namespace vantrel
