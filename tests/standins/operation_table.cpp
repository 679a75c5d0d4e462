#include "operation_table.h"

#include "lumapi_control.h"
#include "service_api.h"
#include "wide_text.h"

namespace {

constexpr int kHandle = 0x5150;
const LoggedArgument kHandleArg = {LUMAPI_ARG_INT, kHandle};
const LoggedArgument kPointer = {LUMAPI_ARG_POINTER, 0};
const LoggedArgument kText = {LUMAPI_ARG_TEXT, 0};

int CallNetworkCapabilities(int handle) {
  // Resolved as the bridge does: not every service library has it, so it is not imported.
  const HMODULE library = LoadLibraryA(SERVICE_LIBRARY_NAME);
  if (library == nullptr) return -1000;
  const auto operation = reinterpret_cast<GetNetworkCapabilitiesFn>(
      reinterpret_cast<void*>(GetProcAddress(library, GET_NETWORK_CAPABILITIES_NAME)));
  const int status = operation != nullptr ? operation(handle) : -1001;
  FreeLibrary(library);
  return status;
}

}  // namespace

const std::vector<OperationCase>& AllOperations() {
  static const std::vector<WCHAR> text = Wide("text");
  static int value = 0;
  static StatisticsRecord statistics;
  static WCHAR buffer[8];
  static int handles[HANDLE_LIST_CAPACITY];
  static const std::vector<OperationCase> operations = {
      {"eOpenApi", [] { return eOpenApi(nullptr, &value); }, {kPointer, kPointer}},
      {"eCloseApi", [] { return eCloseApi(); }, {}},
      {"eFreeEventMemory", [] { return eFreeEventMemory(nullptr); }, {kPointer}},
      {"eCloseInterface", [] { return eCloseInterface(kHandle); }, {kHandleArg}},
      {"eDisableTransmitter", [] { return eDisableTransmitter(kHandle); }, {kHandleArg}},
      {"eEnableTransmitter", [] { return eEnableTransmitter(kHandle); }, {kHandleArg}},
      {"eGetBatteryMode", [] { return eGetBatteryMode(kHandle); }, {kHandleArg}},
      {"eGetBatteryStrength", [] { return eGetBatteryStrength(kHandle); }, {kHandleArg}},
      {"eGetNetworkSpecific", [] { return eGetNetworkSpecific(kHandle); }, {kHandleArg}},
      {"eGetNetworkStatus", [] { return eGetNetworkStatus(kHandle); }, {kHandleArg}},
      {"eGetRFModemStatistics", [] { return eGetRFModemStatistics(kHandle); }, {kHandleArg}},
      {"eGetRFModemStatus", [] { return eGetRFModemStatus(kHandle); }, {kHandleArg}},
      {"eGetSignalQuality", [] { return eGetSignalQuality(kHandle); }, {kHandleArg}},
      {"eGetSignalStrength", [] { return eGetSignalStrength(kHandle); }, {kHandleArg}},
      {"eResetStatistics", [] { return eResetStatistics(kHandle); }, {kHandleArg}},
      {"eResumeInterface", [] { return eResumeInterface(kHandle); }, {kHandleArg}},
      {"eSendRedialMessage", [] { return eSendRedialMessage(kHandle); }, {kHandleArg}},
      {"eSetActiveInterface", [] { return eSetActiveInterface(kHandle); }, {kHandleArg}},
      {"eSuspendInterface", [] { return eSuspendInterface(kHandle); }, {kHandleArg}},
      {"eSetBatteryMode", [] { return eSetBatteryMode(kHandle, 3); }, {kHandleArg, {LUMAPI_ARG_INT, 3}}},
      {"eGetNetworkCapabilities", [] { return CallNetworkCapabilities(kHandle); }, {kHandleArg}},
      {"eGetConnectionInfo", [] { return eGetConnectionInfo(); }, {}},
      {"eLogoff", [] { return eLogoff(); }, {}},
      {"eShutdown", [] { return eShutdown(); }, {}},
      {"eGetActiveInterface", [] { return eGetActiveInterface(&value); }, {kPointer}},
      {"eGetAllInterfaceHandles", [] { value = HANDLE_LIST_CAPACITY; return eGetAllInterfaceHandles(&value, handles); },
       {kPointer, kPointer}},
      {"eGetStatistics", [] { return eGetStatistics(kHandle, &statistics); }, {kHandleArg, kPointer}},
      {"eOpenInterface", [] { return eOpenInterface(text.data(), text.data(), &value); }, {kText, kText, kPointer}},
      {"eUseAdapter", [] { return eUseAdapter(kHandle, text.data()); }, {kHandleArg, kText}},
      {"eAuthenticate", [] { return eAuthenticate(text.data(), text.data()); }, {kText, kText}},
      {"eChangePassword", [] { return eChangePassword(text.data(), text.data()); }, {kText, kText}},
      {"eLogon", [] { return eLogon(text.data(), text.data(), text.data(), text.data()); },
       {kText, kText, kText, kText}},
      {"eGetConnectionNames", [] { return eGetConnectionNames(buffer, 8); }, {kPointer, {LUMAPI_ARG_INT, 8}}},
      {"eGetInterfaceNames", [] { return eGetInterfaceNames(text.data(), buffer, 7); },
       {kText, kPointer, {LUMAPI_ARG_INT, 7}}},
  };
  return operations;
}
