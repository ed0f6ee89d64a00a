#pragma once
// The eleven C functions of the simulator's client library, as this stand-in exports them, and the
// byte layout of the messages it delivers. Self-contained on purpose: this is the simulator's side.

#include <cstdint>

#if defined(_WIN32)
#define STANDIN_EXPORT __declspec(dllexport)
#else
#define STANDIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

struct TStandInRecv {
    uint32_t dwSize;
    uint32_t dwVersion;
    uint32_t dwID;
};

typedef void (*TStandInDispatchProc)(TStandInRecv* pData, uint32_t cbData, void* pContext);

STANDIN_EXPORT int32_t SimConnect_Open(void** phSimConnect, const char* szName, void* hWnd, uint32_t UserEventWin32,
                                       void* hEventHandle, uint32_t ConfigIndex);
STANDIN_EXPORT int32_t SimConnect_Close(void* hSimConnect);
STANDIN_EXPORT int32_t SimConnect_AddToDataDefinition(void* hSimConnect, uint32_t DefineID, const char* DatumName,
                                                      const char* UnitsName, uint32_t DatumType, float fEpsilon,
                                                      uint32_t DatumID);
STANDIN_EXPORT int32_t SimConnect_RequestDataOnSimObject(void* hSimConnect, uint32_t RequestID, uint32_t DefineID,
                                                         uint32_t ObjectID, uint32_t Period, uint32_t Flags,
                                                         uint32_t origin, uint32_t interval, uint32_t limit);
STANDIN_EXPORT int32_t SimConnect_RequestDataOnSimObjectType(void* hSimConnect, uint32_t RequestID, uint32_t DefineID,
                                                             uint32_t dwRadiusMeters, uint32_t SimObjectType);
STANDIN_EXPORT int32_t SimConnect_RequestSystemState(void* hSimConnect, uint32_t RequestID, const char* szState);
STANDIN_EXPORT int32_t SimConnect_SubscribeToSystemEvent(void* hSimConnect, uint32_t EventID, const char* EventName);
STANDIN_EXPORT int32_t SimConnect_MapClientEventToSimEvent(void* hSimConnect, uint32_t EventID, const char* EventName);
STANDIN_EXPORT int32_t SimConnect_TransmitClientEvent(void* hSimConnect, uint32_t ObjectID, uint32_t EventID,
                                                      uint32_t dwData, uint32_t GroupID, uint32_t Flags);
STANDIN_EXPORT int32_t SimConnect_SubscribeToCommBusEvent(void* hSimConnect, uint32_t EventID, const char* EventName);
STANDIN_EXPORT int32_t SimConnect_CallDispatch(void* hSimConnect, TStandInDispatchProc pfcnDispatch, void* pContext);

} // extern "C"

namespace vantrel::standin {

// Results the library hands back; every failure is negative.
constexpr int32_t S_OK_RESULT = 0;
constexpr int32_t E_FAIL_RESULT = static_cast<int32_t>(0x80004005u);
constexpr int32_t E_INVALIDARG_RESULT = static_cast<int32_t>(0x80070057u);
constexpr int32_t E_HANDLE_RESULT = static_cast<int32_t>(0x80070006u);

// Message kinds (dwID) and their fixed sizes.
constexpr uint32_t KIND_OPEN = 2;
constexpr uint32_t KIND_QUIT = 3;
constexpr uint32_t KIND_EVENT = 4;
constexpr uint32_t KIND_EVENT_FRAME = 7;
constexpr uint32_t KIND_SIMOBJECT_DATA = 8;
constexpr uint32_t KIND_SIMOBJECT_DATA_BYTYPE = 9;
constexpr uint32_t KIND_SYSTEM_STATE = 15;
constexpr uint32_t KIND_COMMBUS = 45;

constexpr uint32_t OPEN_MESSAGE_SIZE = 12 + 256 + 8 * 4;
constexpr uint32_t EVENT_MESSAGE_SIZE = 24; // group @12, event @16, data @20
constexpr uint32_t FRAME_MESSAGE_SIZE = 32; // + frame rate float @24, simulation rate float @28
constexpr uint32_t OBJECT_DATA_HEADER_SIZE =
    40; // request @12 object @16 define @20 flags @24 entry @28 outof @32 count @36
constexpr uint32_t SYSTEM_STATE_TEXT_SIZE = 260;
constexpr uint32_t SYSTEM_STATE_MESSAGE_SIZE = 24 + SYSTEM_STATE_TEXT_SIZE; // request @12 int @16 float @20 text @24
constexpr uint32_t COMMBUS_HEADER_SIZE = 32; // request @12 array @16 entry @20 outof @24 event @28 text @32

constexpr uint32_t USER_OBJECT_ID = 1;
constexpr uint32_t UNUSED_GROUP = 0xFFFFFFFFu;

} // namespace vantrel::standin
