#include "sim/SimConnectManager.h"

#include "sim/SimDataDefinitions.h"
#include "sim/SimIdentifiers.h"
#include "util/Errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantrel {

namespace {

constexpr char ClientName[] = "MSFS Vantrel Companion";
constexpr uint32_t ObjectUser = 0;
constexpr uint32_t PeriodSimFrame = 3;
constexpr uint32_t SimObjectTypeAircraft = 2;
constexpr uint32_t MaxTrafficRadiusMeters = 200000;
constexpr uint32_t NoDatumId = 0xFFFFFFFFu;
// Object data: request, object, entry and out-of fields; the record starts at offset 40.
constexpr uint32_t ObjectDataRecordOffset = 40;

uint32_t Hex(TSimResult hr)
{
    return static_cast<uint32_t>(hr);
}

} // namespace

TSimConnectManager::TSimConnectManager(IClock& clock, std::string libraryName)
    : FClock(clock), FLibraryName(std::move(libraryName))
{}

TSimConnectManager::~TSimConnectManager()
{
    // Handlers may throw; a destructor must not.
    try {
        Disconnect();
    } catch (...) {
        // Only the connection handler can raise here, once the session is already closed: what it failed
        // to show has no window left to go to.
    }
}

void TSimConnectManager::Diag(std::string_view fmt, std::initializer_list<TFormatArg> args)
{
    if (OnDebugMessage)
        OnDebugMessage(Format(fmt, args));
}

void TSimConnectManager::SetConnected(bool value, const std::string& msg)
{
    FConnected = value;
    if (OnConnection)
        OnConnection(value, msg);
}

bool TSimConnectManager::Connect()
{
    if (FConnected)
        return true;
    if (!FApi)
        FApi = std::make_unique<TSimConnectApi>(FLibraryName);

    // Whatever an earlier session left unread belongs to it, not to the new one.
    FDeferred.clear();
    FHandle = nullptr;
    const TSimResult hr = FApi->Open(&FHandle, ClientName, nullptr, 0, nullptr, 0);
    if (hr < 0) {
        FHandle = nullptr;
        SetConnected(false, Format("Echec SimConnect_Open : 0x%.8x", {Hex(hr)}));
        return false;
    }
    try {
        DefineAircraftData();
        DefineTrafficData();
        RequestAircraftData();
        SubscribeCommBus();
        SubscribePause();
        SubscribeCrash();
        SubscribeFrame();
        SubscribePositionChanged();
    } catch (...) {
        Disconnect();
        throw;
    }
    SetConnected(true, "Connecté à MSFS 2024");
    return true;
}

void TSimConnectManager::Disconnect()
{
    if (FHandle != nullptr && FApi)
        FApi->Close(FHandle);
    FHandle = nullptr;
    FPauseFlags = 0;
    FDeferred.clear();
    if (FConnected)
        SetConnected(false, "Déconnecté de MSFS 2024");
    else
        FConnected = false;
}

void TSimConnectManager::DefineAircraftData()
{
    for (const TSimDatum& d : AircraftDataDefinition()) {
        const TSimResult hr =
            FApi->AddToDataDefinition(FHandle, simid::DefineAircraft, d.Name.c_str(), d.Units, d.Type, 0.0f, NoDatumId);
        if (hr < 0)
            throw EVantrelError(Format("Erreur AddToDataDefinition pour %s : 0x%.8x", {d.Name, Hex(hr)}));
    }
}

void TSimConnectManager::DefineTrafficData()
{
    for (const TSimDatum& d : TrafficDataDefinition()) {
        const TSimResult hr =
            FApi->AddToDataDefinition(FHandle, simid::DefineTraffic, d.Name.c_str(), d.Units, d.Type, 0.0f, NoDatumId);
        if (hr < 0)
            throw EVantrelError(Format("Erreur définition trafic %s : 0x%.8x", {d.Name, Hex(hr)}));
    }
}

void TSimConnectManager::RequestAircraftData()
{
    // Interval 1 skips one frame between two samples: a sample every second simulation frame.
    const TSimResult hr = FApi->RequestDataOnSimObject(FHandle, simid::RequestAircraft, simid::DefineAircraft,
                                                       ObjectUser, PeriodSimFrame, 0, 0, 1, 0);
    if (hr < 0)
        throw EVantrelError(Format("Erreur RequestDataOnSimObject : 0x%.8x", {Hex(hr)}));
}

void TSimConnectManager::RequestFlightPlan()
{
    if (!FConnected || FHandle == nullptr || !FApi)
        return;
    FApi->RequestSystemState(FHandle, simid::RequestFlightPlan, "FlightPlan");
}

void TSimConnectManager::RequestNearbyTraffic(uint32_t radiusMeters)
{
    if (!FConnected || FHandle == nullptr || !FApi)
        return;
    FApi->RequestDataOnSimObjectType(FHandle, simid::RequestTraffic, simid::DefineTraffic,
                                     std::min(radiusMeters, MaxTrafficRadiusMeters), SimObjectTypeAircraft);
}

void TSimConnectManager::Pump()
{
    if (!FConnected || FHandle == nullptr || !FApi)
        return;
    DispatchDeferred();
    // A deferred quit message may have ended the session.
    if (!FConnected || FHandle == nullptr)
        return;
    FApi->CallDispatch(FHandle, &TSimConnectManager::DispatchCallback, this);
    if (FPendingError)
        std::rethrow_exception(std::exchange(FPendingError, nullptr));
}

void TSimConnectManager::DispatchDeferred()
{
    while (!FDeferred.empty()) {
        TDeferredMessage m = std::move(FDeferred.front());
        FDeferred.pop_front();
        DispatchMessage(reinterpret_cast<const TSimConnectRecv*>(m.Bytes.data()), m.CbData);
    }
}

void TSimConnectManager::DispatchCallback(TSimConnectRecv* pData, uint32_t cbData, void* pContext) noexcept
{
    if (pData == nullptr || pContext == nullptr)
        return;
    auto* self = static_cast<TSimConnectManager*>(pContext);
    // An error must not unwind through the library's own code: it is held and raised again by Pump
    // once the library has returned. The library still hands out the rest of its queue in this call,
    // so those messages are kept and dispatched at the start of the next pump instead of being lost.
    if (self->FPendingError) {
        self->DeferMessage(pData, cbData);
        return;
    }
    try {
        self->DispatchMessage(pData, cbData);
    } catch (...) {
        self->FPendingError = std::current_exception();
    }
}

void TSimConnectManager::DeferMessage(const TSimConnectRecv* msg, uint32_t cbData) noexcept
{
    const TSimMessage m(msg, cbData);
    if (!m.Valid())
        return;
    try {
        FDeferred.push_back({std::vector<unsigned char>(m.Bytes(), m.Bytes() + m.Size()), cbData});
    } catch (...) {
        // Out of memory while already failing: the message is dropped rather than unwinding into the library.
    }
}

void TSimConnectManager::DispatchMessage(const TSimConnectRecv* msg, uint32_t cbData)
{
    const TSimMessage m(msg, cbData);
    if (!m.Valid())
        return; // not even a whole header

    if (m.DwId() > simid::RecvHighestCommon)
        Diag("RX SimConnect ID=%d dwSize=%d cbData=%d", {m.DwId(), m.DwSize(), cbData});

    if (IsCommBusFragment(m)) {
        HandleCommBusFragment(m);
        return;
    }

    switch (m.DwId()) {
    case simid::RecvQuit:
        // The simulator is going away: its session is gone without a Close from us.
        FHandle = nullptr;
        SetConnected(false, "MSFS 2024 a été fermé");
        break;
    case simid::RecvEvent:
        HandleEvent(m);
        break;
    case simid::RecvEventFrame:
        HandleFrame(m);
        break;
    case simid::RecvObjectData:
    case simid::RecvObjectDataByType:
        HandleObjectData(m);
        break;
    case simid::RecvSystemState:
        HandleSystemState(m);
        break;
    case simid::RecvCommBus:
        HandleCommBusMessage(m);
        break;
    default:
        break;
    }
}

void TSimConnectManager::HandleObjectData(const TSimMessage& m)
{
    if (!m.Holds(0, ObjectDataRecordOffset))
        return; // shorter than its own header fields
    switch (m.U32(12)) {
    case simid::RequestAircraft: {
        if (!OnAircraftData)
            return;
        // The per-sample path: one copy of the record, decoded once into the session's sample, no allocation.
        std::memset(&FRecord, 0, sizeof FRecord);
        m.CopyFrom(ObjectDataRecordOffset, &FRecord, sizeof FRecord);
        DecodeAircraftSample(FRecord, FSample);
        OnAircraftData(FSample);
        break;
    }
    case simid::RequestTraffic: {
        const uint32_t objectId = m.U32(16);
        if (objectId == 0 || !OnTrafficData)
            return;
        std::memset(&FTrafficRecord, 0, sizeof FTrafficRecord);
        m.CopyFrom(ObjectDataRecordOffset, &FTrafficRecord, sizeof FTrafficRecord);
        DecodeTrafficSample(FTrafficRecord, FTrafficSample);
        OnTrafficData(objectId, m.U32(28), m.U32(32), FTrafficSample);
        break;
    }
    default:
        break;
    }
}

} // namespace vantrel
