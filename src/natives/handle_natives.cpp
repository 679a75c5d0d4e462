// Natives that forward one interface handle, or nothing, to one service operation and return its status.
#include <jni.h>
#include <windows.h>

#include "native_arguments.h"
#include "service/service_api.h"

namespace {

typedef int(WINAPI* HandleOperation)(int handle);

jint ForwardHandle(JNIEnv* env, jobject handleObject, HandleOperation operation) {
  jint handle = 0;
  if (!ReadHandleArgument(env, handleObject, "handle", &handle)) return 0;
  return operation(handle);
}

// Resolved from the loaded service library at run time, so that a service library without it still
// loads; looked up once, since the library stays loaded for the life of the process.
GetNetworkCapabilitiesFn NetworkCapabilitiesOperation() {
  static const GetNetworkCapabilitiesFn operation = [] {
    HMODULE service = LoadLibraryA(SERVICE_LIBRARY_NAME);
    if (service == nullptr) return GetNetworkCapabilitiesFn(nullptr);
    return reinterpret_cast<GetNetworkCapabilitiesFn>(
        reinterpret_cast<void*>(GetProcAddress(service, GET_NETWORK_CAPABILITIES_NAME)));
  }();
  return operation;
}

}  // namespace

#define HANDLE_NATIVE(name)                                                                               \
  extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_##name(JNIEnv* env, jobject, \
                                                                                   jobject handle) {    \
    return ForwardHandle(env, handle, name);                                                              \
  }

HANDLE_NATIVE(eCloseInterface)
HANDLE_NATIVE(eDisableTransmitter)
HANDLE_NATIVE(eEnableTransmitter)
HANDLE_NATIVE(eGetBatteryMode)
HANDLE_NATIVE(eGetBatteryStrength)
HANDLE_NATIVE(eGetNetworkSpecific)
HANDLE_NATIVE(eGetNetworkStatus)
HANDLE_NATIVE(eGetRFModemStatistics)
HANDLE_NATIVE(eGetRFModemStatus)
HANDLE_NATIVE(eGetSignalQuality)
HANDLE_NATIVE(eGetSignalStrength)
HANDLE_NATIVE(eResetStatistics)
HANDLE_NATIVE(eResumeInterface)
HANDLE_NATIVE(eSendRedialMessage)
HANDLE_NATIVE(eSetActiveInterface)
HANDLE_NATIVE(eSuspendInterface)

#undef HANDLE_NATIVE

#define SERVICE_NATIVE(name)                                                                               \
  extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_##name(JNIEnv*, jobject) { \
    return name();                                                                                         \
  }

SERVICE_NATIVE(eGetConnectionInfo)
SERVICE_NATIVE(eLogoff)
SERVICE_NATIVE(eShutdown)

#undef SERVICE_NATIVE

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eGetNetworkCapabilities(
    JNIEnv* env, jobject, jobject handleObject) {
  jint handle = 0;
  if (!ReadHandleArgument(env, handleObject, "handle", &handle)) return 0;
  const GetNetworkCapabilitiesFn operation = NetworkCapabilitiesOperation();
  return operation != nullptr ? operation(handle) : BRIDGE_STATUS_NOT_SUPPORTED;
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eSetBatteryMode(JNIEnv* env, jobject,
                                                                                          jobject handleObject,
                                                                                          jint mode) {
  jint handle = 0;
  if (!ReadHandleArgument(env, handleObject, "handle", &handle)) return 0;
  return eSetBatteryMode(handle, mode);
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eGetActiveInterface(
    JNIEnv* env, jobject, jobject handleObject) {
  if (!RequireNonNull(env, handleObject, "activeHandle")) return 0;
  int active = 0;  // what Java sees when the service stores nothing
  const int status = eGetActiveInterface(&active);
  WriteInterfaceHandle(env, handleObject, active);  // whatever the status
  return status;
}
