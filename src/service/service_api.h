// The service library's operations, as lumapi.dll exports them, and the statuses the bridge knows.
//
// Every operation uses the Win32 calling convention and C linkage and is exported undecorated. Texts are
// zero-terminated UTF-16; an interface handle is a 32-bit int that only the service interprets.
#ifndef LUMAPIJ_SERVICE_API_H
#define LUMAPIJ_SERVICE_API_H

#include <windows.h>

#include <stdint.h>

// Window message the service posts to the event window; lParam is the address of an event record.
enum : UINT { EVENT_MESSAGE = 9113 };
// Value handed to eOpenApi with the window handle.
enum : int { OPEN_API_VALUE = 713 };

// Statuses of the service library.
enum ServiceStatus : int {
  STATUS_SUCCESS = 0,
  STATUS_NAMES_BUFFER_TOO_SMALL = 35,  // the names text did not fit the buffer given
};

// The bridge's own statuses, for failures the service library cannot report. Always negative.
enum BridgeStatus : int {
  BRIDGE_STATUS_READY_EVENT_FAILED = -1,   // the event thread's ready event could not be created
  BRIDGE_STATUS_THREAD_FAILED = -2,        // the event thread could not be started
  BRIDGE_STATUS_WINDOW_FAILED = -3,        // the event thread could not attach or create its window
  BRIDGE_STATUS_NOT_SUPPORTED = -4,        // the service library lacks the operation
  BRIDGE_STATUS_FILE_OPEN_FAILED = -5,     // a names file could not be opened
  BRIDGE_STATUS_FILE_WRITE_FAILED = -6,    // a names file could not be written completely
  BRIDGE_STATUS_NO_MEMORY = -7,            // no room for the session (its global reference, its record)
  BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT = -8,  // a session is open for another eWirelessAPI object
  BRIDGE_STATUS_SERVICE_HOST_ENDED = -9,   // the service host has ended (the service runs in a process of its own)
  BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND = -10,  // the service host found no service library
  BRIDGE_STATUS_TEXT_TOO_LONG = -11,       // a text is too long for the service host's channel
};

// Six counters of one interface, filled by eGetStatistics.
struct StatisticsRecord {
  int32_t bytesSent;
  int32_t bytesReceived;
  int32_t pktsSent;
  int32_t pktsReceived;
  int32_t reserved1;
  int32_t connectTime;
};

// Capacity of the handle list given to eGetAllInterfaceHandles.
enum : int { HANDLE_LIST_CAPACITY = 32 };

extern "C" {

// Session and event records.
int WINAPI eOpenApi(HWND eventWindow, int* openValue);
int WINAPI eCloseApi(void);
int WINAPI eFreeEventMemory(void* record);

// Requests about one interface.
int WINAPI eCloseInterface(int handle);
int WINAPI eDisableTransmitter(int handle);
int WINAPI eEnableTransmitter(int handle);
int WINAPI eGetBatteryMode(int handle);
int WINAPI eGetBatteryStrength(int handle);
int WINAPI eGetNetworkSpecific(int handle);
int WINAPI eGetNetworkStatus(int handle);
int WINAPI eGetRFModemStatistics(int handle);
int WINAPI eGetRFModemStatus(int handle);
int WINAPI eGetSignalQuality(int handle);
int WINAPI eGetSignalStrength(int handle);
int WINAPI eResetStatistics(int handle);
int WINAPI eResumeInterface(int handle);
int WINAPI eSendRedialMessage(int handle);
int WINAPI eSetActiveInterface(int handle);
int WINAPI eSuspendInterface(int handle);
int WINAPI eSetBatteryMode(int handle, int mode);

// Requests about the service as a whole.
int WINAPI eGetConnectionInfo(void);
int WINAPI eLogoff(void);
int WINAPI eShutdown(void);

// Requests that hand values back.
int WINAPI eGetActiveInterface(int* handle);
int WINAPI eGetAllInterfaceHandles(int* count, int* handles);
int WINAPI eGetStatistics(int handle, StatisticsRecord* record);
int WINAPI eOpenInterface(const WCHAR* first, const WCHAR* second, int* handle);

// Requests that carry texts (each may be null where the caller had an empty string, except eChangePassword).
int WINAPI eUseAdapter(int handle, const WCHAR* adapter);
int WINAPI eAuthenticate(const WCHAR* first, const WCHAR* second);
int WINAPI eChangePassword(const WCHAR* oldPassword, const WCHAR* newPassword);
int WINAPI eLogon(const WCHAR* first, const WCHAR* second, const WCHAR* third, const WCHAR* fourth);

// Names texts: the service writes at most `capacity` units, its terminator included.
int WINAPI eGetConnectionNames(WCHAR* buffer, int capacity);
int WINAPI eGetInterfaceNames(const WCHAR* first, WCHAR* buffer, int capacity);

}  // extern "C"

// Not every service library has it, so the bridge resolves it at run time rather than importing it.
typedef int(WINAPI* GetNetworkCapabilitiesFn)(int handle);
#define SERVICE_LIBRARY_NAME "lumapi.dll"
#define GET_NETWORK_CAPABILITIES_NAME "eGetNetworkCapabilities"
// A service library that may lose the session it held by itself (the service host's proxy, whose host
// can end) exports this: nonzero once the open session is lost, until eCloseApi. The bridge's eOpenApi
// then answers every object with BRIDGE_STATUS_SERVICE_HOST_ENDED, as the service answers every other
// call. A library without it never loses its session.
typedef int (*SessionEndedFn)(void);
#define SERVICE_SESSION_ENDED_NAME "lumapij_session_ended"

#endif  // LUMAPIJ_SERVICE_API_H
