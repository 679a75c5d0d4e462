// The service operations that only take arguments and return a status.
#include "service_api.h"
#include "standin.h"

using namespace lumapi_standin;

extern "C" {

int WINAPI eCloseInterface(int handle) { return LogCall("eCloseInterface", {IntArg(handle)}); }
int WINAPI eDisableTransmitter(int handle) { return LogCall("eDisableTransmitter", {IntArg(handle)}); }
int WINAPI eEnableTransmitter(int handle) { return LogCall("eEnableTransmitter", {IntArg(handle)}); }
int WINAPI eGetBatteryMode(int handle) { return LogCall("eGetBatteryMode", {IntArg(handle)}); }
int WINAPI eGetBatteryStrength(int handle) { return LogCall("eGetBatteryStrength", {IntArg(handle)}); }
int WINAPI eGetNetworkSpecific(int handle) { return LogCall("eGetNetworkSpecific", {IntArg(handle)}); }
int WINAPI eGetNetworkStatus(int handle) { return LogCall("eGetNetworkStatus", {IntArg(handle)}); }
int WINAPI eGetRFModemStatistics(int handle) { return LogCall("eGetRFModemStatistics", {IntArg(handle)}); }
int WINAPI eGetRFModemStatus(int handle) { return LogCall("eGetRFModemStatus", {IntArg(handle)}); }
int WINAPI eGetSignalQuality(int handle) { return LogCall("eGetSignalQuality", {IntArg(handle)}); }
int WINAPI eGetSignalStrength(int handle) { return LogCall("eGetSignalStrength", {IntArg(handle)}); }
int WINAPI eResetStatistics(int handle) { return LogCall("eResetStatistics", {IntArg(handle)}); }
int WINAPI eResumeInterface(int handle) { return LogCall("eResumeInterface", {IntArg(handle)}); }
int WINAPI eSendRedialMessage(int handle) { return LogCall("eSendRedialMessage", {IntArg(handle)}); }
int WINAPI eSetActiveInterface(int handle) { return LogCall("eSetActiveInterface", {IntArg(handle)}); }
int WINAPI eSuspendInterface(int handle) { return LogCall("eSuspendInterface", {IntArg(handle)}); }
int WINAPI eSetBatteryMode(int handle, int mode) {
  return LogCall("eSetBatteryMode", {IntArg(handle), IntArg(mode)});
}

// Not declared in service_api.h: the bridge resolves it at run time (GetNetworkCapabilitiesFn).
int WINAPI eGetNetworkCapabilities(int handle) { return LogCall("eGetNetworkCapabilities", {IntArg(handle)}); }

int WINAPI eGetConnectionInfo(void) { return LogCall("eGetConnectionInfo", {}); }
int WINAPI eLogoff(void) { return LogCall("eLogoff", {}); }
int WINAPI eShutdown(void) { return LogCall("eShutdown", {}); }

int WINAPI eUseAdapter(int handle, const WCHAR* adapter) {
  return LogCall("eUseAdapter", {IntArg(handle), TextArg(adapter)});
}
int WINAPI eAuthenticate(const WCHAR* first, const WCHAR* second) {
  return LogCall("eAuthenticate", {TextArg(first), TextArg(second)});
}
int WINAPI eChangePassword(const WCHAR* oldPassword, const WCHAR* newPassword) {
  return LogCall("eChangePassword", {TextArg(oldPassword), TextArg(newPassword)});
}
int WINAPI eLogon(const WCHAR* first, const WCHAR* second, const WCHAR* third, const WCHAR* fourth) {
  return LogCall("eLogon", {TextArg(first), TextArg(second), TextArg(third), TextArg(fourth)});
}

}  // extern "C"
