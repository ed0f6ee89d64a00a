// Simulator state followed by the session: subscriptions, pause/crash/repositioning events, the
// simulation-rate lock, the flight-plan answer and route texts broadcast on the CommBus.

#include "sim/SimConnectManager.h"
#include "util/JsonLimits.h"

#include "sim/SimIdentifiers.h"
#include "util/Codepage.h"
#include "util/Errors.h"

#include <cmath>
#include <string_view>

namespace vantrel {

namespace {

// A rate within 0.001 of 1.0 counts as real time, so 1.0005 passes and 1.002 does not.
constexpr double RateTolerance = 0.001;
// A frame closer than 30 ms to the last correction sends nothing, which bounds how many step
// events a burst of frames can send.
constexpr uint64_t RateCorrectionSpacingMs = 30;
constexpr uint32_t GroupHighestPriority = 1;
constexpr uint32_t FlagGroupIsPriority = 16;
// CommBus messages: request 12, array 16, entry 20, out-of 24, event 28, text from 32.
constexpr uint32_t CommBusTextOffset = 32;
// System state answers: request 12, integer 16, float 20, text from 24.
constexpr uint32_t SystemStateTextOffset = 24;

// Reinterprets the result's bits as unsigned, so a negative failure code prints through %.8x as
// eight hex digits with the top bit set.
uint32_t Hex(TSimResult hr)
{
    return static_cast<uint32_t>(hr);
}

bool IsRouteEvent(uint32_t event)
{
    return event == simid::EventCommBusKorva || event == simid::EventCommBusEfb;
}

bool RateAwayFromRealTime(double rate)
{
    return std::fabs(rate - 1.0) > RateTolerance;
}

} // namespace

// Clears any half-assembled route first, so fragments from before this subscription never join a
// later route. A failure here does not throw.
void TSimConnectManager::SubscribeCommBus()
{
    FCommBusBuffer.clear();
    const TSimResult hr = FApi->SubscribeToCommBusEvent(FHandle, simid::EventCommBusKorva, "KORVA.RUZUDEDerure.Route");
    FApi->SubscribeToCommBusEvent(FHandle, simid::EventCommBusEfb, "MSFSVantrel.EfbRoute");
    Diag("CommBus subscribe KORVA HR=0x%.8x", {Hex(hr)});
}

void TSimConnectManager::SubscribePause()
{
    // A negative result aborts the session with EVantrelError, whereas crash and position
    // subscriptions are only logged.
    const TSimResult hr = FApi->SubscribeToSystemEvent(FHandle, simid::EventPause, "Pause_EX1");
    Diag("Subscribe Pause_EX1 HR=0x%.8x", {Hex(hr)});
    if (hr < 0)
        throw EVantrelError(Format("Erreur abonnement Pause_EX1 : 0x%.8x", {Hex(hr)}));
}

void TSimConnectManager::SubscribeCrash()
{
    const TSimResult hrCrash = FApi->SubscribeToSystemEvent(FHandle, simid::EventCrash, "Crash");
    Diag("Subscribe Crash HR=0x%.8x", {Hex(hrCrash)});
    const TSimResult hrReset = FApi->SubscribeToSystemEvent(FHandle, simid::EventCrashReset, "CrashReset");
    Diag("Subscribe CrashReset HR=0x%.8x", {Hex(hrReset)});
}

// The sim-rate lock needs all three calls: the per-frame event to read the rate and both step
// events to push it back. Every result is logged before the first failure throws, so the log shows
// all three.
void TSimConnectManager::SubscribeFrame()
{
    const TSimResult hrFrame = FApi->SubscribeToSystemEvent(FHandle, simid::EventFrame, "Frame");
    const TSimResult hrDecr = FApi->MapClientEventToSimEvent(FHandle, simid::EventSimRateDecr, "SIM_RATE_DECR");
    const TSimResult hrIncr = FApi->MapClientEventToSimEvent(FHandle, simid::EventSimRateIncr, "SIM_RATE_INCR");
    Diag("Subscribe Frame (sim-rate lock) HR=0x%.8x", {Hex(hrFrame)});
    Diag("Map SIM_RATE_DECR HR=0x%.8x", {Hex(hrDecr)});
    Diag("Map SIM_RATE_INCR HR=0x%.8x", {Hex(hrIncr)});
    if (hrFrame < 0)
        throw EVantrelError(Format("Erreur abonnement Frame : 0x%.8x", {Hex(hrFrame)}));
    if (hrDecr < 0)
        throw EVantrelError(Format("Erreur mapping SIM_RATE_DECR : 0x%.8x", {Hex(hrDecr)}));
    if (hrIncr < 0)
        throw EVantrelError(Format("Erreur mapping SIM_RATE_INCR : 0x%.8x", {Hex(hrIncr)}));
}

void TSimConnectManager::SubscribePositionChanged()
{
    const TSimResult hr = FApi->SubscribeToSystemEvent(FHandle, simid::EventPositionChanged, "PositionChanged");
    Diag("Subscribe PositionChanged HR=0x%.8x", {Hex(hr)});
}

// The event identifier is at 16 and its data word at 20, so 16 + 4 + 4 = 24 bytes must be present.
// Unknown events fall to default and are dropped.
void TSimConnectManager::HandleEvent(const TSimMessage& m)
{
    if (!m.Holds(0, 24))
        return; // no room for the event identifier and its data
    const uint32_t data = m.U32(20);
    switch (m.U32(16)) {
    case simid::EventPause:
        // Kept as the last flags received; any nonzero set of flags is reported as paused.
        FPauseFlags = data;
        Diag("Pause_EX1 flags=%d", {data});
        if (OnPauseState)
            OnPauseState(FPauseFlags, FPauseFlags != 0);
        break;
    case simid::EventPositionChanged:
        Diag("INTÉGRITÉ : repositionnement MSFS détecté", {});
        if (OnFlightIntegrity)
            OnFlightIntegrity("POSITION_CHANGED", 0.0f);
        break;
    case simid::EventCrash:
        Diag("CRASH SimConnect flags=%d", {data});
        if (OnCrashState)
            OnCrashState(data, false);
        break;
    case simid::EventCrashReset:
        Diag("CRASH RESET SimConnect", {});
        // The reset reuses OnCrashState with true, so one handler follows both the crash and its
        // clearing.
        if (OnCrashState)
            OnCrashState(data, true);
        break;
    default:
        break;
    }
}

// The rate is a float at 28, so 28 + 4 = 32 bytes must be present. Any event other than the frame
// event arriving in this shape is ignored.
void TSimConnectManager::HandleFrame(const TSimMessage& m)
{
    if (!m.Holds(0, 32) || m.U32(16) != simid::EventFrame)
        return;
    const float rate = m.F32(28);
    const double s = rate;
    if (RateAwayFromRealTime(s)) {
        // Only the first frame of an excursion reports to OnFlightIntegrity. Corrections go on
        // every frame until the rate is back within tolerance, which rearms the report.
        if (!FSimRateExcursionActive) {
            FSimRateExcursionActive = true;
            if (OnFlightIntegrity)
                OnFlightIntegrity("SIM_RATE", rate);
        }
        CorrectSimRate(s);
    } else {
        // NaN lands here too: an unreadable rate is not treated as an excursion.
        FSimRateExcursionActive = false;
    }
}

// Sends one step toward 1.0 per allowed call. For example, at 2.0 it sends DECR; a frame 10 ms
// later sends nothing; after 30 ms another DECR goes out, and so on until the reported rate is
// within tolerance.
void TSimConnectManager::CorrectSimRate(double rate)
{
    if (FHandle == nullptr || !FApi || !RateAwayFromRealTime(rate))
        return;
    const uint64_t now = FClock.TickMs();
    // A stored tick of 0 means no correction has been sent yet, so the first one always goes out.
    if (FLastSimRateCorrectionTick != 0 && now - FLastSimRateCorrectionTick < RateCorrectionSpacingMs)
        return;
    FLastSimRateCorrectionTick = now;
    const bool tooFast = rate > 1.0;
    const uint32_t event = tooFast ? simid::EventSimRateDecr : simid::EventSimRateIncr;
    const TSimResult hr = FApi->TransmitClientEvent(FHandle, 0, event, 0, GroupHighestPriority, FlagGroupIsPriority);
    Diag("SIM RATE %.3fx interdit -> %s vers 1.000x (HR=0x%.8x)", {rate, tooFast ? "DECR" : "INCR", Hex(hr)});
}

// Only the answer to the flight-plan request is used. Its text starts at 24 and is cut at the
// first zero or the message end; an empty text still reaches OnFlightPlanPath as an empty string.
void TSimConnectManager::HandleSystemState(const TSimMessage& m)
{
    if (!m.Holds(0, SystemStateTextOffset))
        return;
    if (m.U32(12) != simid::RequestFlightPlan)
        return;
    const std::size_t length = m.TextLength(SystemStateTextOffset, m.Size());
    const auto* text = reinterpret_cast<const char*>(m.Bytes() + SystemStateTextOffset);
    if (OnFlightPlanPath)
        OnFlightPlanPath(length ? AnsiToUtf8(text, length) : std::string());
}

// Recognises a fragment by its content: a route event at 28 and an entry index below a nonzero
// count. For example, entry 2 of 3 passes, while entry 3 of 3 or a count of 0 does not.
bool TSimConnectManager::IsCommBusFragment(const TSimMessage& m) const
{
    // Some bridge modules deliver their route fragments under other message kinds: recognise the
    // fragment layout itself. Both sizes at least 32 means the readable size covers the fields read.
    if (m.DwSize() < 32 || m.CbData() < 32)
        return false;
    const uint32_t outOf = m.U32(24);
    return IsRouteEvent(m.U32(28)) && outOf >= 1 && m.U32(20) < outOf;
}

namespace {

// Fragment length: the library's count when it is given and smaller than the message's own size,
// else the message's size; minus the 32 bytes before the text. It never exceeds the readable size.
uint32_t CommBusTextLength(const TSimMessage& m)
{
    // Worked case: dwSize 100, cb 80 and Size 80 give end 80, length 48, readable 48, result 48.
    // With cb 0 and dwSize 100 the result is 68.
    const uint32_t end = m.CbData() != 0 && m.CbData() < m.DwSize() ? m.CbData() : m.DwSize();
    const uint32_t length = end > CommBusTextOffset ? end - CommBusTextOffset : 0;
    const uint32_t readable = m.Size() > CommBusTextOffset ? m.Size() - CommBusTextOffset : 0;
    return length < readable ? length : readable;
}

// Stops at the first zero inside the length, so trailing zero padding never enters the route.
std::string_view CommBusText(const TSimMessage& m, uint32_t length)
{
    const auto* text = reinterpret_cast<const char*>(m.Bytes() + CommBusTextOffset);
    return std::string_view(text, m.TextLength(CommBusTextOffset, length));
}

} // namespace

// Entry 0 starts a new route and clears an earlier overflow; the last entry, or a message with a
// count below 2, delivers it. The fields are read without Holds, so the caller must have passed
// IsCommBusFragment first.
void TSimConnectManager::HandleCommBusFragment(const TSimMessage& m)
{
    const uint32_t entry = m.U32(20);
    const uint32_t outOf = m.U32(24);
    Diag("COMM BUS AUTO-DETECT ID=%d event=%d req=%d array=%d entry=%d/%d size=%d cb=%d",
         {m.DwId(), m.U32(28), m.U32(12), m.U32(16), entry, outOf, m.DwSize(), m.CbData()});
    const std::string_view fragment = CommBusText(m, CommBusTextLength(m));
    if (OnDebugMessage)
        OnDebugMessage("COMM BUS AUTO texte=[" + AnsiToUtf8(fragment) + "]");
    if (entry == 0) {
        FCommBusBuffer.clear();
        FCommBusOverflow = false;
    }
    AppendCommBusFragment(fragment);
    // The widening keeps entry + 1 from wrapping to 0 when entry is 0xFFFFFFFF.
    if (outOf < 2 || uint64_t(entry) + 1 >= outOf)
        DeliverCommBusRoute();
}

// Entry 0 does not clear the buffer on this path, so fragments append to whatever the buffer holds
// until a delivery clears it.
void TSimConnectManager::HandleCommBusMessage(const TSimMessage& m)
{
    if (!m.Holds(0, CommBusTextOffset))
        return; // no room for the fragment fields
    const uint32_t event = m.U32(28);
    const uint32_t entry = m.U32(20);
    const uint32_t outOf = m.U32(24);
    Diag("COMM BUS RX event=%d req=%d array=%d entry=%d/%d size=%d cb=%d",
         {event, m.U32(12), m.U32(16), entry, outOf, m.DwSize(), m.CbData()});
    if (!IsRouteEvent(event))
        return;
    const uint32_t length = CommBusTextLength(m);
    Diag("COMM BUS payload=%d octets", {length});
    if (length > 0) {
        // Dropping the trailing zeros and then cutting at the first zero leaves the text before the first zero.
        const std::string_view fragment = CommBusText(m, length);
        if (OnDebugMessage)
            OnDebugMessage("COMM BUS texte=[" + AnsiToUtf8(fragment) + "]");
        AppendCommBusFragment(fragment);
    }
    // For example, with outOf 3, entries 0 and 1 return here and entry 2 delivers; with outOf 0 or
    // 1 the route is delivered at once.
    if (outOf > 1 && uint64_t(entry) + 1 < outOf)
        return; // more fragments to come
    DeliverCommBusRoute();
}

// Once the total would pass the route limit, the whole route is dropped and its memory released.
// Every later fragment is ignored until a delivery or an entry-0 fragment resets the flag.
void TSimConnectManager::AppendCommBusFragment(std::string_view fragment)
{
    if (FCommBusOverflow)
        return;
    if (FCommBusBuffer.size() + fragment.size() > kRouteJsonLimits.MaxBytes) {
        FCommBusOverflow = true;
        FCommBusBuffer.clear();
        FCommBusBuffer.shrink_to_fit();
        return;
    }
    FCommBusBuffer.append(fragment);
}

// Always leaves the buffer empty. An overflowed route is reported to OnDebugMessage and dropped;
// an empty route, or one with no listener, is discarded silently.
void TSimConnectManager::DeliverCommBusRoute()
{
    if (FCommBusOverflow) {
        FCommBusOverflow = false;
        FCommBusBuffer.clear();
        if (OnDebugMessage)
            OnDebugMessage("COMM BUS route ignorée : texte trop volumineux");
        return;
    }
    if (OnEfbRouteJson && !FCommBusBuffer.empty()) {
        // The buffer is cleared before the callback runs, so anything appended during the callback
        // begins a fresh route.
        const std::string json = AnsiToUtf8(FCommBusBuffer);
        FCommBusBuffer.clear();
        OnEfbRouteJson(json);
        return;
    }
    FCommBusBuffer.clear();
}

} // namespace vantrel
