/* A recording stand-in for the simulator's client library, for the session tests.
 * Every call is logged as one text line; results and delivered messages are scripted through the
 * Fake_* control functions. Built twice: complete, and without SimConnect_SubscribeToCommBusEvent. */

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Keeps each function visible in the shared object even when the build hides symbols by default,
   so a loader can find it by name. */
#define FAKE_EXPORT __attribute__((visibility("default")))

typedef int32_t HRESULT_T;
typedef void (*DispatchProc)(void* pData, uint32_t cbData, void* pContext);

/* 131072 bytes of log text, up to 16 scripted results and up to 256 queued messages. */
enum { LogCapacity = 1 << 17, MaxFailures = 16, MaxQueued = 256 };
/* Returned by Close and CallDispatch when the handle is not the open session. */
#define E_FAIL_T ((HRESULT_T)0x80004005u)

/* One scripted result; text longer than the arrays is cut to 63 and 127 characters by snprintf. */
struct Failure {
    char function[64];
    char argument[128]; /* empty: every call of the function */
    HRESULT_T result;
};

/* Owns a malloc copy of the message bytes, freed by ClearQueue or after its dispatch. */
struct Message {
    unsigned char* bytes;
    uint32_t cbData;
};

static char g_log[LogCapacity];
static size_t g_logLength;
static HRESULT_T g_openResult;
/* Grows with each successful Open and is never reset, so every session gets a new handle and one
   from an earlier session fails CheckHandle. */
static uintptr_t g_nextHandle = 0x1000;
/* The handle of the open session, or NULL when none is open. */
static void* g_session;
static struct Failure g_failures[MaxFailures];
static int g_failureCount;
static struct Message g_queue[MaxQueued];
static int g_queueLength;

static void Log(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    /* vsnprintf returns the full length even when it truncates, so the length is clamped below
       before the newline is written. */
    int n = vsnprintf(g_log + g_logLength, LogCapacity - g_logLength, fmt, args);
    va_end(args);
    if (n < 0)
        return;
    g_logLength += (size_t)n;
    /* Clamping to LogCapacity - 2 leaves room for the newline and the terminating zero. */
    if (g_logLength >= LogCapacity - 1)
        g_logLength = LogCapacity - 2;
    g_log[g_logLength++] = '\n';
    g_log[g_logLength] = 0;
}

static HRESULT_T Result(const char* function, const char* argument)
{
    /* The first matching entry in registration order wins; an entry with an empty argument matches
       any call of its function. */
    for (int i = 0; i < g_failureCount; ++i) {
        const struct Failure* f = &g_failures[i];
        if (strcmp(f->function, function) != 0)
            continue;
        /* A NULL argument, from functions without a text parameter, only matches entries with an
           empty argument. */
        if (f->argument[0] == 0 || (argument != NULL && strcmp(f->argument, argument) == 0))
            return f->result;
    }
    /* Zero, a success result, when nothing matches. */
    return 0;
}

/* Calls on a handle other than the open session are logged, so tests see stale handles. */
static int CheckHandle(void* h)
{
    /* A stale or NULL handle is logged, not refused here; only Close and CallDispatch act on the
       return value. */
    if (h == NULL || h != g_session) {
        Log("BADHANDLE");
        return 0;
    }
    return 1;
}

static void ClearQueue(void)
{
    for (int i = 0; i < g_queueLength; ++i)
        free(g_queue[i].bytes);
    g_queueLength = 0;
}

/* ---- control functions for the tests ---- */

FAKE_EXPORT void Fake_Reset(void)
{
    /* Clears the log, the session, the scripted results and the queue; g_nextHandle keeps counting
       so handles from before a reset stay distinct. */
    g_logLength = 0;
    g_log[0] = 0;
    g_openResult = 0;
    g_session = NULL;
    g_failureCount = 0;
    ClearQueue();
}

FAKE_EXPORT const char* Fake_Calls(void)
{
    /* Points into the log buffer, so its contents change with the next logged call. */
    return g_log;
}

/* Drops the call log only; the session and scripted results stay. */
FAKE_EXPORT void Fake_ClearLog(void)
{
    g_logLength = 0;
    g_log[0] = 0;
}

FAKE_EXPORT void Fake_SetOpenResult(int32_t hr)
{
    /* Only a negative value makes Open fail; zero or positive opens a session. */
    g_openResult = hr;
}

/* Makes calls of function (with the given text argument, or every call when argument is NULL or empty) return hr. */
FAKE_EXPORT void Fake_SetResult(const char* function, const char* argument, int32_t hr)
{
    /* Results past the 16th are dropped without notice. */
    if (g_failureCount >= MaxFailures)
        return;
    struct Failure* f = &g_failures[g_failureCount++];
    snprintf(f->function, sizeof f->function, "%s", function);
    snprintf(f->argument, sizeof f->argument, "%s", argument ? argument : "");
    f->result = hr;
}

/* Queues a copy of size bytes, delivered with cbData by the next CallDispatch. */
FAKE_EXPORT void Fake_QueueMessage(const void* bytes, uint32_t size, uint32_t cbData)
{
    /* A full queue or a failed allocation drops the message silently. */
    if (g_queueLength >= MaxQueued)
        return;
    /* Size 0 still allocates one byte so the stored pointer is not NULL. */
    unsigned char* copy = malloc(size ? size : 1);
    if (!copy)
        return;
    memcpy(copy, bytes, size);
    g_queue[g_queueLength].bytes = copy;
    /* cbData is kept apart from size, so a message can claim a length other than its buffer. */
    g_queue[g_queueLength].cbData = cbData;
    ++g_queueLength;
}

/* ---- the library's functions ---- */

FAKE_EXPORT HRESULT_T SimConnect_Open(void** phSimConnect, const char* szName, void* hWnd, uint32_t UserEventWin32,
                                      void* hEventHandle, uint32_t ConfigIndex)
{
    Log("Open %s %llu %u %llu %u", szName ? szName : "<null>", (unsigned long long)(uintptr_t)hWnd, UserEventWin32,
        (unsigned long long)(uintptr_t)hEventHandle, ConfigIndex);
    /* A failure leaves *phSimConnect untouched and no session open. */
    if (g_openResult < 0)
        return g_openResult;
    g_session = (void*)(g_nextHandle++);
    *phSimConnect = g_session;
    return 0;
}

FAKE_EXPORT HRESULT_T SimConnect_Close(void* h)
{
    /* Logged before the handle check, so tests see a Close made on a stale handle too. */
    Log("Close");
    if (!CheckHandle(h))
        return E_FAIL_T;
    /* Closing ends the session and discards undelivered messages. */
    g_session = NULL;
    ClearQueue();
    return 0;
}

FAKE_EXPORT HRESULT_T SimConnect_AddToDataDefinition(void* h, uint32_t DefineID, const char* DatumName,
                                                     const char* UnitsName, uint32_t DatumType, float fEpsilon,
                                                     uint32_t DatumID)
{
    /* The result is ignored: a call on a bad handle is still logged and answered with its scripted
       result. */
    CheckHandle(h);
    Log("AddToDataDefinition %u %s|%s|%u %g %u", DefineID, DatumName, UnitsName ? UnitsName : "<null>", DatumType,
        (double)fEpsilon, DatumID);
    /* Scripted failures match on the datum name. */
    return Result("AddToDataDefinition", DatumName);
}

FAKE_EXPORT HRESULT_T SimConnect_RequestDataOnSimObject(void* h, uint32_t RequestID, uint32_t DefineID,
                                                        uint32_t ObjectID, uint32_t Period, uint32_t Flags,
                                                        uint32_t origin, uint32_t interval, uint32_t limit)
{
    CheckHandle(h);
    Log("RequestDataOnSimObject %u %u %u %u %u %u %u %u", RequestID, DefineID, ObjectID, Period, Flags, origin,
        interval, limit);
    /* No text argument, so only entries with an empty argument apply. */
    return Result("RequestDataOnSimObject", NULL);
}

FAKE_EXPORT HRESULT_T SimConnect_RequestDataOnSimObjectType(void* h, uint32_t RequestID, uint32_t DefineID,
                                                            uint32_t dwRadiusMeters, uint32_t SimObjectType)
{
    CheckHandle(h);
    Log("RequestDataOnSimObjectType %u %u %u %u", RequestID, DefineID, dwRadiusMeters, SimObjectType);
    return Result("RequestDataOnSimObjectType", NULL);
}

FAKE_EXPORT HRESULT_T SimConnect_RequestSystemState(void* h, uint32_t RequestID, const char* szState)
{
    CheckHandle(h);
    Log("RequestSystemState %u %s", RequestID, szState);
    return Result("RequestSystemState", szState);
}

FAKE_EXPORT HRESULT_T SimConnect_SubscribeToSystemEvent(void* h, uint32_t EventID, const char* EventName)
{
    CheckHandle(h);
    Log("SubscribeToSystemEvent %u %s", EventID, EventName);
    return Result("SubscribeToSystemEvent", EventName);
}

FAKE_EXPORT HRESULT_T SimConnect_MapClientEventToSimEvent(void* h, uint32_t EventID, const char* EventName)
{
    CheckHandle(h);
    Log("MapClientEventToSimEvent %u %s", EventID, EventName);
    return Result("MapClientEventToSimEvent", EventName);
}

FAKE_EXPORT HRESULT_T SimConnect_TransmitClientEvent(void* h, uint32_t ObjectID, uint32_t EventID, uint32_t dwData,
                                                     uint32_t GroupID, uint32_t Flags)
{
    CheckHandle(h);
    Log("TransmitClientEvent %u %u %u %u %u", ObjectID, EventID, dwData, GroupID, Flags);
    return Result("TransmitClientEvent", NULL);
}

#ifndef FAKE_WITHOUT_COMMBUS
/* Left out when built with FAKE_WITHOUT_COMMBUS, giving the variant that lacks this export. */
FAKE_EXPORT HRESULT_T SimConnect_SubscribeToCommBusEvent(void* h, uint32_t EventID, const char* EventName)
{
    CheckHandle(h);
    Log("SubscribeToCommBusEvent %u %s", EventID, EventName);
    return Result("SubscribeToCommBusEvent", EventName);
}
#endif

FAKE_EXPORT HRESULT_T SimConnect_CallDispatch(void* h, DispatchProc pfcnDispatch, void* pContext)
{
    Log("CallDispatch");
    if (!CheckHandle(h))
        return E_FAIL_T;
    /* Take the queue first, as the library does: whatever it holds is handed out in this call. */
    struct Message taken[MaxQueued];
    /* The queue is taken and emptied before any callback runs, so messages queued during dispatch
       wait for the next call. */
    int count = g_queueLength;
    memcpy(taken, g_queue, sizeof(struct Message) * (size_t)count);
    g_queueLength = 0;
    /* Each message is passed with its own cbData and the caller's context. */
    for (int i = 0; i < count; ++i)
        pfcnDispatch(taken[i].bytes, taken[i].cbData, pContext);
    /* Freed only after all callbacks, so the bytes stay valid during each callback and not after
       it. */
    for (int i = 0; i < count; ++i)
        free(taken[i].bytes);
    return 0;
}
