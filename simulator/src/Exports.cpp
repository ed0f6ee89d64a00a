// The eleven exported functions: argument checks, then the simulator host does the work.
// Nothing may escape as a C++ exception across this C boundary.

#include "SimulatorHost.h"
#include "StandInApi.h"

#include <exception>

using namespace vantrel::standin;

namespace {

// Runs fn and turns any exception it throws into E_FAIL_RESULT, so every export below returns a
// status code and nothing thrown crosses the C boundary; fn must itself return an int32_t status.
template <class F>
int32_t Guarded(F&& fn)
{
    try {
        return fn();
    } catch (...) {
        return E_FAIL_RESULT;
    }
}

} // namespace

extern "C" {

// Only the handle out-parameter reaches the host; the client name, window, user event, event
// handle and config index are accepted and ignored.
int32_t SimConnect_Open(void** phSimConnect, const char* /*szName*/, void* /*hWnd*/, uint32_t /*UserEventWin32*/,
                        void* /*hEventHandle*/, uint32_t /*ConfigIndex*/)
{
    return Guarded([&] { return Simulator().Open(phSimConnect); });
}

int32_t SimConnect_Close(void* hSimConnect)
{
    return Guarded([&] { return Simulator().Close(hSimConnect); });
}

int32_t SimConnect_AddToDataDefinition(void* hSimConnect, uint32_t DefineID, const char* DatumName,
                                       const char* UnitsName, uint32_t DatumType, float /*fEpsilon*/,
                                       uint32_t /*DatumID*/)
{
    // String arguments are checked before Guarded runs, so a null name returns E_INVALIDARG_RESULT
    // without touching the host or any session; fEpsilon and DatumID are dropped and never reach
    // the definition.
    if (!DatumName)
        return E_INVALIDARG_RESULT;
    return Guarded([&] {
        // The handle goes to the host's With together with a lambda, and the session call inside
        // it produces the status this export returns.
        return Simulator().With(
            hSimConnect, [&](TSession& s) { return s.AddToDataDefinition(DefineID, DatumName, UnitsName, DatumType); });
    });
}

int32_t SimConnect_RequestDataOnSimObject(void* hSimConnect, uint32_t RequestID, uint32_t DefineID, uint32_t ObjectID,
                                          uint32_t Period, uint32_t Flags, uint32_t origin, uint32_t interval,
                                          uint32_t limit)
{
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) {
            // Period, flags, origin, interval and limit are forwarded unchanged, and request and
            // definition IDs are not examined here, so all range checks happen in the session.
            return s.RequestData(RequestID, DefineID, ObjectID, Period, Flags, origin, interval, limit);
        });
    });
}

int32_t SimConnect_RequestDataOnSimObjectType(void* hSimConnect, uint32_t RequestID, uint32_t DefineID,
                                              uint32_t dwRadiusMeters, uint32_t SimObjectType)
{
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) {
            return s.RequestDataByType(RequestID, DefineID, dwRadiusMeters, SimObjectType);
        });
    });
}

int32_t SimConnect_RequestSystemState(void* hSimConnect, uint32_t RequestID, const char* szState)
{
    if (!szState)
        return E_INVALIDARG_RESULT;
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) { return s.RequestSystemState(RequestID, szState); });
    });
}

int32_t SimConnect_SubscribeToSystemEvent(void* hSimConnect, uint32_t EventID, const char* EventName)
{
    if (!EventName)
        return E_INVALIDARG_RESULT;
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) { return s.SubscribeToSystemEvent(EventID, EventName); });
    });
}

int32_t SimConnect_MapClientEventToSimEvent(void* hSimConnect, uint32_t EventID, const char* EventName)
{
    if (!EventName)
        return E_INVALIDARG_RESULT;
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) { return s.MapClientEvent(EventID, EventName); });
    });
}

int32_t SimConnect_TransmitClientEvent(void* hSimConnect, uint32_t ObjectID, uint32_t EventID, uint32_t /*dwData*/,
                                       uint32_t /*GroupID*/, uint32_t /*Flags*/)
{
    return Guarded([&] {
        // dwData, GroupID and Flags are ignored, so only the object and client event IDs decide
        // what the session does.
        return Simulator().With(hSimConnect, [&](TSession& s) { return s.TransmitClientEvent(ObjectID, EventID); });
    });
}

int32_t SimConnect_SubscribeToCommBusEvent(void* hSimConnect, uint32_t EventID, const char* EventName)
{
    if (!EventName)
        return E_INVALIDARG_RESULT;
    return Guarded([&] {
        return Simulator().With(hSimConnect, [&](TSession& s) { return s.SubscribeToCommBus(EventID, EventName); });
    });
}

int32_t SimConnect_CallDispatch(void* hSimConnect, TStandInDispatchProc pfcnDispatch, void* pContext)
{
    // Dispatch does not go through With; the handle, callback and context are all passed to the
    // host, which does the lookup itself.
    return Guarded([&] { return Simulator().Dispatch(hSimConnect, pfcnDispatch, pContext); });
}

} // extern "C"
