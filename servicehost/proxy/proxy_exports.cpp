// The proxy's exports: every operation of the service library, each forwarded to the service host
// through its row of the operation table. service_api.h declares them, so a signature that differs
// from the service's does not compile.
#include "channel/operation_codec.h"
#include "channel/operations.h"
#include "host_connection.h"
#include "service/service_api.h"

namespace {

using servicehost::FindOperation;
using servicehost::HostConnection;
using servicehost::IntArgument;
using servicehost::PointerArgument;

template <typename... Args>
int Forward(servicehost::OperationCode code, Args... args) {
  const uintptr_t values[servicehost::MAX_OPERATION_PARAMS + 1] = {args..., 0};
  return HostConnection::Get().Call(*FindOperation(code), values);
}

uintptr_t A(int value) { return IntArgument(value); }
template <typename T>
uintptr_t A(T* pointer) {
  return PointerArgument(pointer);
}

}  // namespace


extern "C" {

int WINAPI eOpenApi(HWND eventWindow, int* openValue) {
  const uintptr_t values[] = {A(eventWindow), A(openValue)};
  return HostConnection::Get().Open(*FindOperation(servicehost::OP_eOpenApi), values);
}
int WINAPI eCloseApi(void) {
  const uintptr_t values[1] = {0};
  return HostConnection::Get().Close(*FindOperation(servicehost::OP_eCloseApi), values);
}
int WINAPI eFreeEventMemory(void* record) { return HostConnection::Get().FreeRecord(record); }

int WINAPI eCloseInterface(int handle) { return Forward(servicehost::OP_eCloseInterface, A(handle)); }
int WINAPI eDisableTransmitter(int handle) { return Forward(servicehost::OP_eDisableTransmitter, A(handle)); }
int WINAPI eEnableTransmitter(int handle) { return Forward(servicehost::OP_eEnableTransmitter, A(handle)); }
int WINAPI eGetBatteryMode(int handle) { return Forward(servicehost::OP_eGetBatteryMode, A(handle)); }
int WINAPI eGetBatteryStrength(int handle) { return Forward(servicehost::OP_eGetBatteryStrength, A(handle)); }
int WINAPI eGetNetworkSpecific(int handle) { return Forward(servicehost::OP_eGetNetworkSpecific, A(handle)); }
int WINAPI eGetNetworkStatus(int handle) { return Forward(servicehost::OP_eGetNetworkStatus, A(handle)); }
int WINAPI eGetRFModemStatistics(int handle) { return Forward(servicehost::OP_eGetRFModemStatistics, A(handle)); }
int WINAPI eGetRFModemStatus(int handle) { return Forward(servicehost::OP_eGetRFModemStatus, A(handle)); }
int WINAPI eGetSignalQuality(int handle) { return Forward(servicehost::OP_eGetSignalQuality, A(handle)); }
int WINAPI eGetSignalStrength(int handle) { return Forward(servicehost::OP_eGetSignalStrength, A(handle)); }
int WINAPI eResetStatistics(int handle) { return Forward(servicehost::OP_eResetStatistics, A(handle)); }
int WINAPI eResumeInterface(int handle) { return Forward(servicehost::OP_eResumeInterface, A(handle)); }
int WINAPI eSendRedialMessage(int handle) { return Forward(servicehost::OP_eSendRedialMessage, A(handle)); }
int WINAPI eSetActiveInterface(int handle) { return Forward(servicehost::OP_eSetActiveInterface, A(handle)); }
int WINAPI eSuspendInterface(int handle) { return Forward(servicehost::OP_eSuspendInterface, A(handle)); }
int WINAPI eSetBatteryMode(int handle, int mode) { return Forward(servicehost::OP_eSetBatteryMode, A(handle), A(mode)); }
// Always exported; the host answers BRIDGE_STATUS_NOT_SUPPORTED when the real library lacks it.
int WINAPI eGetNetworkCapabilities(int handle) { return Forward(servicehost::OP_eGetNetworkCapabilities, A(handle)); }

int WINAPI eGetConnectionInfo(void) { return Forward(servicehost::OP_eGetConnectionInfo); }
int WINAPI eLogoff(void) { return Forward(servicehost::OP_eLogoff); }
int WINAPI eShutdown(void) { return Forward(servicehost::OP_eShutdown); }

int WINAPI eGetActiveInterface(int* handle) { return Forward(servicehost::OP_eGetActiveInterface, A(handle)); }
int WINAPI eGetAllInterfaceHandles(int* count, int* handles) {
  return Forward(servicehost::OP_eGetAllInterfaceHandles, A(count), A(handles));
}
int WINAPI eGetStatistics(int handle, StatisticsRecord* record) {
  return Forward(servicehost::OP_eGetStatistics, A(handle), A(record));
}
int WINAPI eOpenInterface(const WCHAR* first, const WCHAR* second, int* handle) {
  return Forward(servicehost::OP_eOpenInterface, A(first), A(second), A(handle));
}

int WINAPI eUseAdapter(int handle, const WCHAR* adapter) { return Forward(servicehost::OP_eUseAdapter, A(handle), A(adapter)); }
int WINAPI eAuthenticate(const WCHAR* first, const WCHAR* second) {
  return Forward(servicehost::OP_eAuthenticate, A(first), A(second));
}
int WINAPI eChangePassword(const WCHAR* oldPassword, const WCHAR* newPassword) {
  return Forward(servicehost::OP_eChangePassword, A(oldPassword), A(newPassword));
}
int WINAPI eLogon(const WCHAR* first, const WCHAR* second, const WCHAR* third, const WCHAR* fourth) {
  return Forward(servicehost::OP_eLogon, A(first), A(second), A(third), A(fourth));
}

int WINAPI eGetConnectionNames(WCHAR* buffer, int capacity) {
  return Forward(servicehost::OP_eGetConnectionNames, A(buffer), A(capacity));
}
int WINAPI eGetInterfaceNames(const WCHAR* first, WCHAR* buffer, int capacity) {
  return Forward(servicehost::OP_eGetInterfaceNames, A(first), A(buffer), A(capacity));
}

}  // extern "C"
