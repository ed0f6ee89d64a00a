// Byte layouts follow the simulator's messages: header {dwSize, dwVersion, dwID}, then the fields at the
// offsets named beside each writer below.

#include "Session.h"

#include "GeoMath.h"

#include <algorithm>
#include <cstring>

namespace vantrel::standin {

namespace {

// Copies the value's 4 bytes at the given byte offset with memcpy, so the offset need not be
// aligned and the bytes land in host order; PutF32 below does the same for a float.
void Put32(uint8_t* msg, size_t offset, uint32_t v)
{
    std::memcpy(msg + offset, &v, 4);
}
void PutF32(uint8_t* msg, size_t offset, float v)
{
    std::memcpy(msg + offset, &v, 4);
}

// Upper-cases ASCII a-z only and leaves every other byte as it is, so "pause_ex1" becomes
// "PAUSE_EX1"; a null pointer gives an empty string, which matches no known name and is then
// refused by the callers.
std::string Upper(const char* s)
{
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return r;
}

constexpr const char* kSystemEvents[] = {"PAUSE_EX1", "PAUSE", "CRASH", "CRASHRESET", "POSITIONCHANGED", "FRAME"};
constexpr const char* kCommBusChannels[] = {"MSFSVantrel.EfbRoute", "KORVA.RUZUDEDerure.Route"};

} // namespace

// The open message is queued before anything else, so the client's first dispatch delivers it
// first; the name is copied at offset 12 together with its terminating zero.
TSession::TSession(const TStandInConfig& cfg, std::unique_ptr<TFlightRun> run, TStandInLog& log)
    : FConfig(cfg), FRun(std::move(run)), FLog(log), FLastDispatch(std::chrono::steady_clock::now())
{
    uint8_t* m = FPending.Append(OPEN_MESSAGE_SIZE, KIND_OPEN);
    const char name[] = "Vantrel stand-in simulator";
    std::memcpy(m + 12, name, sizeof name);
    Put32(m, 268, 1); // application version, major
    Note("session opened, scenario \"" + FRun->Scenario().Name + "\"");
}

// The log line is stamped with the run's elapsed seconds, or 0 once the run has been handed back
// through TakeRun.
void TSession::Note(const std::string& text)
{
    if (FLog.Enabled())
        FLog.Line(FRun ? FRun->RunSeconds() : 0, text);
}

void TSession::OnNote(const std::string& text)
{
    Note(text);
}

// operator[] creates an empty definition for a new defineId even when AddDatum refuses the datum;
// an empty definition has no writers, so RequestData and RequestDataByType still reject it.
int32_t TSession::AddToDataDefinition(uint32_t defineId, const char* datum, const char* units, uint32_t type)
{
    if (FEnded)
        return E_FAIL_RESULT;
    if (!AddDatum(FDefinitions[defineId], datum, units, type)) {
        Note(std::string("AddToDataDefinition refused: ") + (datum ? datum : "(null)") + " / " +
             (units ? units : "(null)") + " / type " + std::to_string(type));
        return E_INVALIDARG_RESULT;
    }
    return S_OK_RESULT;
}

// Object id 0 and USER_OBJECT_ID are both accepted because SendSample always reports the user
// aircraft; periods 0 to 4 are valid, where 1 sends once, 4 sends once per run second and 2 or 3
// send on frames.
int32_t TSession::RequestData(uint32_t requestId, uint32_t defineId, uint32_t objectId, uint32_t period, uint32_t flags,
                              uint32_t origin, uint32_t interval, uint32_t limit)
{
    if (FEnded)
        return E_FAIL_RESULT;
    if (objectId != 0 && objectId != USER_OBJECT_ID)
        return E_INVALIDARG_RESULT;
    if (period > 4)
        return E_INVALIDARG_RESULT;
    // The old request with this id is removed before any further check, so a re-request that fails
    // below still leaves the earlier one cancelled.
    FRequests.erase(
        std::remove_if(FRequests.begin(), FRequests.end(), [&](const TRequest& r) { return r.RequestId == requestId; }),
        FRequests.end());
    if (period == 0)
        return S_OK_RESULT; // "never" cancels the request
    auto def = FDefinitions.find(defineId);
    if (def == FDefinitions.end() || def->second.Writers.empty())
        return E_INVALIDARG_RESULT;
    TRequest r{requestId, defineId, objectId, period, flags, origin, interval, limit};
    // NextSecond starts at the current run time, so a period-4 request is already due on the next
    // frame.
    r.NextSecond = FRun->RunSeconds();
    FRequests.push_back(r);
    return S_OK_RESULT;
}

// Answers at once instead of per frame: one message per object is queued for the next dispatch;
// type 0 means the user only, 1 and 2 mean aircraft, and 3 to 5 are accepted but queue nothing.
int32_t TSession::RequestDataByType(uint32_t requestId, uint32_t defineId, uint32_t radiusMeters, uint32_t type)
{
    if (FEnded)
        return E_FAIL_RESULT;
    if (type > 5)
        return E_INVALIDARG_RESULT;
    auto it = FDefinitions.find(defineId);
    if (it == FDefinitions.end() || it->second.Writers.empty())
        return E_INVALIDARG_RESULT;
    const TDataDefinition& def = it->second;
    const TSimObjectState& user = FRun->User();
    const double radiusNm = radiusMeters / METERS_PER_NM;
    const bool aircraft = type == 1 || type == 2;
    // The user is always included for type 0, and for the aircraft types only when the scenario
    // sets TrafficIncludesUser.
    const bool withUser = type == 0 || (aircraft && FRun->Scenario().TrafficIncludesUser);

    // Entries: the user aircraft first (as the simulator does), then the AI aircraft within the radius.
    TTrafficModel& traffic = FRun->Traffic();
    std::vector<size_t> found;
    if (aircraft)
        for (size_t i = 0; i < traffic.Count(); ++i) {
            const auto& t = traffic.State(i);
            // Only present traffic counts, and an aircraft exactly at the radius is still
            // included.
            if (traffic.Present(i) && DistanceNm(user.Lat, user.Lon, t.Lat, t.Lon) <= radiusNm)
                found.push_back(i);
        }
    // The count is fixed before any message is written so each entry can carry its 1-based index
    // and the total, e.g. the user plus two aircraft give entries 1, 2 and 3 of 3.
    const uint32_t total = static_cast<uint32_t>(found.size() + (withUser ? 1 : 0));
    uint32_t entry = 0;
    auto emit = [&](uint32_t objectId, const TSimObjectState& obj) {
        uint8_t* m = FPending.Append(OBJECT_DATA_HEADER_SIZE + def.Bytes, KIND_SIMOBJECT_DATA_BYTYPE);
        Put32(m, 12, requestId);
        Put32(m, 16, objectId);
        Put32(m, 20, defineId);
        Put32(m, 24, 0);
        Put32(m, 28, ++entry);
        Put32(m, 32, total);
        Put32(m, 36, static_cast<uint32_t>(def.Writers.size()));
        WriteSample(def, obj, m + OBJECT_DATA_HEADER_SIZE);
    };
    if (withUser)
        emit(USER_OBJECT_ID, user);
    for (size_t i : found)
        emit(traffic.ObjectId(i), traffic.State(i));
    return S_OK_RESULT;
}

// Unknown state names are refused without queuing anything; a known name yields one message
// carrying an integer, a float that is always 0 and a text.
int32_t TSession::RequestSystemState(uint32_t requestId, const char* state)
{
    if (FEnded)
        return E_FAIL_RESULT;
    const std::string name = Upper(state);
    uint32_t integer = 0;
    std::string text;
    if (name == "FLIGHTPLAN") {
        text = FRun->FlightPlanPath();
    } else if (name == "AIRCRAFTLOADED") {
        text = "SimObjects\\Airplanes\\" + FRun->User().Title + "\\aircraft.cfg";
    } else if (name == "SIM") {
        integer = 1;
    } else if (name == "DIALOGMODE") {
        integer = 0;
    } else {
        return E_INVALIDARG_RESULT;
    }
    uint8_t* m = FPending.Append(SYSTEM_STATE_MESSAGE_SIZE, KIND_SYSTEM_STATE);
    Put32(m, 12, requestId);
    Put32(m, 16, integer);
    PutF32(m, 20, 0.0f);
    // At most SYSTEM_STATE_TEXT_SIZE - 1 bytes of the text are copied, so a longer path is cut
    // off.
    std::memcpy(m + 24, text.data(), std::min<size_t>(text.size(), SYSTEM_STATE_TEXT_SIZE - 1));
    return S_OK_RESULT;
}

// Names compare case-insensitively; the multimap lets several client ids subscribe to one name,
// and OnSystemEvent sends a message to each of them.
int32_t TSession::SubscribeToSystemEvent(uint32_t eventId, const char* name)
{
    if (FEnded)
        return E_FAIL_RESULT;
    const std::string n = Upper(name);
    if (std::none_of(std::begin(kSystemEvents), std::end(kSystemEvents), [&](const char* k) { return n == k; })) {
        Note("SubscribeToSystemEvent refused: " + std::string(name ? name : "(null)"));
        return E_INVALIDARG_RESULT;
    }
    FSystemEvents.emplace(n, eventId);
    // FRAME ids are also kept in their own list because frame events are sent from SimulateFrame,
    // not from OnSystemEvent.
    if (n == "FRAME")
        FFrameEventIds.push_back(eventId);
    return S_OK_RESULT;
}

// Only the two sim-rate events can be mapped; mapping an id a second time replaces its name.
int32_t TSession::MapClientEvent(uint32_t eventId, const char* name)
{
    if (FEnded)
        return E_FAIL_RESULT;
    const std::string n = Upper(name);
    if (n != "SIM_RATE_DECR" && n != "SIM_RATE_INCR") {
        Note("MapClientEventToSimEvent refused: " + std::string(name ? name : "(null)"));
        return E_INVALIDARG_RESULT;
    }
    FMappedEvents[eventId] = n;
    return S_OK_RESULT;
}

int32_t TSession::TransmitClientEvent(uint32_t objectId, uint32_t eventId)
{
    if (FEnded)
        return E_FAIL_RESULT;
    if (objectId != 0 && objectId != USER_OBJECT_ID)
        return E_INVALIDARG_RESULT;
    auto it = FMappedEvents.find(eventId);
    if (it == FMappedEvents.end())
        return E_INVALIDARG_RESULT;
    // Each transmit moves the rate by one step: up for SIM_RATE_INCR, down for SIM_RATE_DECR.
    FRun->RateStep(it->second == "SIM_RATE_INCR");
    Note(it->second + " -> rate " + std::to_string(FRun->SimRate()));
    return S_OK_RESULT;
}

// Channel names compare exactly and case-sensitively; subscribing again to a channel replaces its
// client event id.
int32_t TSession::SubscribeToCommBus(uint32_t eventId, const char* name)
{
    if (FEnded)
        return E_FAIL_RESULT;
    if (!name || !*name)
        return E_INVALIDARG_RESULT;
    // The bridge modules publish on these two channels; any other name simply never receives anything.
    FCommBus[name] = eventId;
    if (std::none_of(std::begin(kCommBusChannels), std::end(kCommBusChannels),
                     [&](const char* k) { return std::strcmp(k, name) == 0; }))
        Note(std::string("CommBus subscription to a silent channel: ") + name);
    return S_OK_RESULT;
}

void TSession::QueueEvent(uint32_t clientEventId, uint32_t data)
{
    uint8_t* m = FPending.Append(EVENT_MESSAGE_SIZE, KIND_EVENT);
    Put32(m, 12, UNUSED_GROUP);
    Put32(m, 16, clientEventId);
    Put32(m, 20, data);
}

// PAUSE_EX1 subscribers get the raw data and PAUSE subscribers get it reduced to 0 or 1, e.g. data
// 4 reaches them as 4 and 1.
void TSession::OnSystemEvent(TSystemEvent ev, uint32_t data)
{
    auto send = [&](const char* name, uint32_t value) {
        auto range = FSystemEvents.equal_range(name);
        for (auto it = range.first; it != range.second; ++it)
            QueueEvent(it->second, value);
    };
    switch (ev) {
    case TSystemEvent::Pause:
        send("PAUSE_EX1", data);
        send("PAUSE", data ? 1 : 0);
        break;
    case TSystemEvent::Crash:
        send("CRASH", data);
        break;
    case TSystemEvent::CrashReset:
        send("CRASHRESET", data);
        break;
    case TSystemEvent::PositionChanged:
        send("POSITIONCHANGED", data);
        break;
    }
}

void TSession::OnCommBus(const std::string& channel, const std::string& text, int fragments)
{
    auto it = FCommBus.find(channel);
    if (it == FCommBus.end()) {
        Note("CommBus text on " + channel + " dropped: the client did not subscribe");
        return;
    }
    // A fragment count of 0 or less is treated as 1; the first (size % n) fragments take one extra
    // byte, so 10 bytes in 3 fragments become 4, 3 and 3.
    const size_t n = static_cast<size_t>(std::max(1, fragments));
    const size_t base = text.size() / n, extra = text.size() % n;
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t len = base + (i < extra ? 1 : 0);
        // The fragment is followed by one zero byte, counted in dwSize.
        uint8_t* m = FPending.Append(static_cast<uint32_t>(COMMBUS_HEADER_SIZE + len + 1), KIND_COMMBUS);
        Put32(m, 12, 0);
        Put32(m, 16, 0);
        Put32(m, 20, static_cast<uint32_t>(i));
        Put32(m, 24, static_cast<uint32_t>(n));
        Put32(m, 28, it->second);
        std::memcpy(m + COMMBUS_HEADER_SIZE, text.data() + pos, len);
        pos += len;
    }
    Note("CommBus text on " + channel + " in " + std::to_string(n) + " fragment(s), " + std::to_string(text.size()) +
         " bytes");
}

// Ends the session only once: after this, every API call returns E_FAIL_RESULT, while Dispatch
// still delivers the quit message already queued.
void TSession::OnQuit()
{
    if (FEnded)
        return;
    FPending.Append(12, KIND_QUIT);
    FEnded = true;
    FOutcome.Quit = true;
    Note("simulator quits");
}

// Ends the session like OnQuit, but records the refusal so that the host, in TakeOutcome, parks
// the run and refuses opens for these attempts or seconds.
void TSession::OnRefuseOpen(int attempts, double seconds)
{
    if (FEnded)
        return;
    FPending.Append(12, KIND_QUIT);
    FEnded = true;
    FOutcome.Refused = true;
    FOutcome.RefuseAttempts = attempts;
    FOutcome.RefuseSeconds = seconds;
    Note("simulator drops the connection and refuses opens for a while");
}

// Periodic data always describes the user aircraft, as entry 1 of 1, with the request's flags
// echoed back.
void TSession::SendSample(const TRequest& req, const TDataDefinition& def)
{
    uint8_t* m = FPending.Append(OBJECT_DATA_HEADER_SIZE + def.Bytes, KIND_SIMOBJECT_DATA);
    Put32(m, 12, req.RequestId);
    Put32(m, 16, USER_OBJECT_ID);
    Put32(m, 20, req.DefineId);
    Put32(m, 24, req.Flags);
    Put32(m, 28, 1);
    Put32(m, 32, 1);
    Put32(m, 36, static_cast<uint32_t>(def.Writers.size()));
    WriteSample(def, FRun->User(), m + OBJECT_DATA_HEADER_SIZE);
}

// The run may call the listener hooks during Frame; if it quits or refuses there, no frame events
// or samples follow for this frame.
void TSession::SimulateFrame()
{
    FRun->Frame(FConfig.FrameMs / 1000.0, *this);
    if (FEnded)
        return;
    ++FFrames;
    for (uint32_t id : FFrameEventIds) {
        uint8_t* m = FPending.Append(FRAME_MESSAGE_SIZE, KIND_EVENT_FRAME);
        Put32(m, 12, UNUSED_GROUP);
        Put32(m, 16, id);
        Put32(m, 20, 0);
        // The frame-rate field is derived from the frame length, e.g. FrameMs 20 gives 50.
        PutF32(m, 24, static_cast<float>(1000.0 / FConfig.FrameMs));
        PutF32(m, 28, static_cast<float>(FRun->SimRate()));
    }
    bool finished = false;
    for (auto& r : FRequests) {
        bool due = false;
        if (r.Period == 1) {
            due = true;
        } else if (r.Period == 4) {
            if (FRun->RunSeconds() >= r.NextSecond) {
                r.NextSecond += 1.0;
                const uint64_t k = r.Periods++;
                // Origin skips the first periods and Interval skips that many periods between
                // sends, e.g. origin 1 with interval 2 sends at periods 1, 4, 7 and so on.
                due = k >= r.Origin && (k - r.Origin) % (uint64_t(r.Interval) + 1) == 0;
            }
        } else {
            // Every frame; "interval" skips that many periods between two transmissions.
            const uint64_t k = r.Periods++;
            due = k >= r.Origin && (k - r.Origin) % (uint64_t(r.Interval) + 1) == 0;
        }
        if (!due)
            continue;
        auto def = FDefinitions.find(r.DefineId);
        if (def == FDefinitions.end())
            continue;
        SendSample(r, def->second);
        ++r.Sent;
        // A limit of 0 means no limit; finished requests are only marked here and erased after the
        // loop so that the iteration stays valid.
        if (r.Period == 1 || (r.Limit > 0 && r.Sent >= r.Limit)) {
            r.Period = 0;
            finished = true;
        }
    }
    if (finished)
        FRequests.erase(
            std::remove_if(FRequests.begin(), FRequests.end(), [](const TRequest& r) { return r.Period == 0; }),
            FRequests.end());
}

// Advances the clock (a fixed StepMs per call, or scaled wall time in real mode), runs every whole
// frame that time covers, then delivers everything queued so far.
int32_t TSession::Dispatch(TStandInDispatchProc proc, void* context)
{
    if (!proc)
        return E_INVALIDARG_RESULT;
    if (FInDispatch)
        return E_FAIL_RESULT; // a dispatch from inside the callback would reorder messages
    FInDispatch = true;
    // The guard clears the flag on every exit, including a callback that throws.
    struct TDispatchGuard {
        bool& Flag;
        ~TDispatchGuard() { Flag = false; }
    } guard{FInDispatch};
    if (!FEnded && FRun) {
        double advanceMs = FConfig.StepMs;
        if (FConfig.Clock == TClockMode::Real) {
            const auto now = std::chrono::steady_clock::now();
            const double wallMs = std::chrono::duration<double, std::milli>(now - FLastDispatch).count();
            FLastDispatch = now;
            // A client that stalled does not make the simulator catch up more than two seconds at once.
            advanceMs = std::min(wallMs, 2000.0) * FConfig.SpeedFactor;
        }
        FAccumulatedMs += advanceMs;
        // The small tolerance keeps float rounding from losing a frame (10 ms steps make exact 1/60 s frames).
        while (FAccumulatedMs >= FConfig.FrameMs - 1e-6 && !FEnded) {
            FAccumulatedMs -= FConfig.FrameMs;
            SimulateFrame();
        }
    }
    FDelivering.Clear();
    // The batch is swapped out before delivery, so messages that callbacks queue during delivery
    // go to FPending and wait for the next dispatch.
    FDelivering.Swap(FPending);
    const bool any = !FDelivering.Empty();
    FDelivering.ForEach([&](uint8_t* p, uint32_t size) {
        proc(reinterpret_cast<TStandInRecv*>(p), size, context);
        // Returning false stops delivery once Close has marked the session closed inside a
        // callback.
        return !FClosed;
    });
    FDelivering.Clear();
    // After the session has ended, the dispatch that still delivers messages, such as the quit
    // message, succeeds; only a later empty one fails.
    return (FEnded && !any) ? E_FAIL_RESULT : S_OK_RESULT;
}

} // namespace vantrel::standin
