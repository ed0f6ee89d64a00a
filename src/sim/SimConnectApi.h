/*
 * Declares the pointer types of the simulator's client functions and TSimConnectApi, which holds
 * the loaded library and one pointer of each type. Construction either binds them all or throws.
 * TSimConnectManager then calls the functions directly through these members and tests each result
 * with hr < 0.
 */
#pragma once
// The simulator's client library, bound at run time by its eleven exported functions.

#include "platform/LibraryLoader.h"
#include "sim/SimRecords.h"
#include <cstdint>
#include <string>

namespace vantrel {

using TSimHandle = void*;
using TSimResult = int32_t; // HRESULT: success when not negative

using TDispatchProc = void (*)(TSimConnectRecv* pData, uint32_t cbData, void* pContext);

using TSimConnectOpen = TSimResult (*)(TSimHandle* phSimConnect, const char* szName, void* hWnd,
                                       uint32_t UserEventWin32, void* hEventHandle, uint32_t ConfigIndex);
using TSimConnectClose = TSimResult (*)(TSimHandle hSimConnect);
using TSimConnectAddToDataDefinition = TSimResult (*)(TSimHandle hSimConnect, uint32_t DefineID, const char* DatumName,
                                                      const char* UnitsName, uint32_t DatumType, float fEpsilon,
                                                      uint32_t DatumID);
using TSimConnectRequestDataOnSimObject = TSimResult (*)(TSimHandle hSimConnect, uint32_t RequestID, uint32_t DefineID,
                                                         uint32_t ObjectID, uint32_t Period, uint32_t Flags,
                                                         uint32_t origin, uint32_t interval, uint32_t limit);
using TSimConnectRequestDataOnSimObjectType = TSimResult (*)(TSimHandle hSimConnect, uint32_t RequestID,
                                                             uint32_t DefineID, uint32_t dwRadiusMeters,
                                                             uint32_t SimObjectType);
using TSimConnectRequestSystemState = TSimResult (*)(TSimHandle hSimConnect, uint32_t RequestID, const char* szState);
using TSimConnectSubscribeToSystemEvent = TSimResult (*)(TSimHandle hSimConnect, uint32_t EventID,
                                                         const char* EventName);
using TSimConnectMapClientEventToSimEvent = TSimResult (*)(TSimHandle hSimConnect, uint32_t EventID,
                                                           const char* EventName);
using TSimConnectTransmitClientEvent = TSimResult (*)(TSimHandle hSimConnect, uint32_t ObjectID, uint32_t EventID,
                                                      uint32_t dwData, uint32_t GroupID, uint32_t Flags);
using TSimConnectSubscribeToCommBusEvent = TSimResult (*)(TSimHandle hSimConnect, uint32_t EventID,
                                                          const char* EventName);
using TSimConnectCallDispatch = TSimResult (*)(TSimHandle hSimConnect, TDispatchProc pfcnDispatch, void* pContext);

// Owns the library handle; the pointers below are usable only while that handle is loaded, which
// is the object's lifetime.
class TSimConnectApi {
public:
    // Loads "SimConnect.dll" (or the named stand-in) and resolves the eleven functions; raises
    // EVantrelError with the French message when the library or one export is missing (nothing stays
    // loaded then).
    explicit TSimConnectApi(const std::string& libraryName = "SimConnect.dll");
    // Unloads the library, which leaves every pointer below dangling.
    ~TSimConnectApi();
    // Copies are barred so that exactly one object owns the library and unloads it.
    TSimConnectApi(const TSimConnectApi&) = delete;
    TSimConnectApi& operator=(const TSimConnectApi&) = delete;

    bool Loaded() const { return FDll.Loaded(); }

    // Null until the constructor binds it; once construction has succeeded, all eleven pointers
    // are set, because a missing export throws instead. Open writes the new session handle through
    // its first argument.
    TSimConnectOpen Open = nullptr;
    TSimConnectClose Close = nullptr;
    TSimConnectAddToDataDefinition AddToDataDefinition = nullptr;
    TSimConnectRequestDataOnSimObject RequestDataOnSimObject = nullptr;
    // The radius is in metres; TSimConnectManager caps it at 200000 before calling.
    TSimConnectRequestDataOnSimObjectType RequestDataOnSimObjectType = nullptr;
    TSimConnectRequestSystemState RequestSystemState = nullptr;
    TSimConnectSubscribeToSystemEvent SubscribeToSystemEvent = nullptr;
    TSimConnectMapClientEventToSimEvent MapClientEventToSimEvent = nullptr;
    TSimConnectTransmitClientEvent TransmitClientEvent = nullptr;
    TSimConnectSubscribeToCommBusEvent SubscribeToCommBusEvent = nullptr;
    // CallDispatch hands each queued message to the callback together with pContext;
    // TSimConnectManager passes itself there, and its static DispatchCallback casts it back.
    TSimConnectCallDispatch CallDispatch = nullptr;

private:
    // The loaded library from which every pointer above was resolved.
    TLibrary FDll;
};

} // namespace vantrel
