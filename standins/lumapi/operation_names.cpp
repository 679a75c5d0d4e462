#include "operation_names.h"

#include <string.h>

namespace lumapi_standin {

namespace {

const char* const kOperations[] = {
    "eOpenApi", "eCloseApi", "eFreeEventMemory", "eCloseInterface", "eDisableTransmitter",
    "eEnableTransmitter", "eGetBatteryMode", "eGetBatteryStrength", "eGetNetworkSpecific",
    "eGetNetworkStatus", "eGetRFModemStatistics", "eGetRFModemStatus", "eGetSignalQuality",
    "eGetSignalStrength", "eResetStatistics", "eResumeInterface", "eSendRedialMessage",
    "eSetActiveInterface", "eSuspendInterface", "eSetBatteryMode", "eGetConnectionInfo", "eLogoff",
    "eShutdown", "eGetActiveInterface", "eGetAllInterfaceHandles", "eGetStatistics", "eOpenInterface",
    "eUseAdapter", "eAuthenticate", "eChangePassword", "eLogon", "eGetConnectionNames",
    "eGetInterfaceNames", "eGetNetworkCapabilities",
};

}  // namespace

bool IsServiceOperation(const char* name) {
  if (name == nullptr) return false;
  for (const char* operation : kOperations) {
    if (strcmp(operation, name) == 0) return true;
  }
  return false;
}

}  // namespace lumapi_standin
