// Natives of com.Korvex.Airvane.API.test.ServiceDirect: calls of the stand-in service library's operations
// and of the stand-in trace library's entries straight from Java, without the bridge, so that the control
// natives can be tested on their own.
#include "com_Korvex_Airvane_API_test_ServiceDirect.h"
#include "test_jni.h"
#include "service/service_api.h"

#include <windows.h>

#include <cstdarg>
#include <string>
#include <vector>

// The two entries of the trace library that the bridge uses: `trace` takes the caller's arguments as a
// va_list, and `tracelevel` is a pointer variable to the current level. The truth value that `trace`
// returns is not looked at here, so its exact type does not matter.
extern "C" {
int trace(const char* component, const char* format, va_list arguments);
extern int* tracelevel;
}

namespace {

// A Java string as a terminated wide text; a null string gives a null text.
class WideText {
 public:
  WideText(JNIEnv* env, jstring text) : isNull_(text == nullptr) {
    const std::vector<uint16_t> units = StringUnits(env, text);
    units_.assign(units.begin(), units.end());
    units_.push_back(0);
  }
  const WCHAR* get() const { return isNull_ ? nullptr : units_.data(); }

 private:
  bool isNull_;
  std::vector<WCHAR> units_;
};

void TraceWithArguments(const char* component, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  trace(component, format, arguments);
  va_end(arguments);
}

jintArray NewIntArray(JNIEnv* env, const std::vector<jint>& values) {
  jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
  if (array != nullptr) env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
  return array;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_getSignalQuality(JNIEnv*, jclass,
                                                                                      jint handle) {
  return eGetSignalQuality(handle);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_setBatteryMode(JNIEnv*, jclass,
                                                                                    jint handle, jint mode) {
  return eSetBatteryMode(handle, mode);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_authenticate(JNIEnv* env, jclass,
                                                                                  jstring first,
                                                                                  jstring second) {
  WideText firstText(env, first);
  WideText secondText(env, second);
  return eAuthenticate(firstText.get(), secondText.get());
}

JNIEXPORT jintArray JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_getActiveInterface(JNIEnv* env,
                                                                                             jclass,
                                                                                             jint initial) {
  int handle = initial;
  const int status = eGetActiveInterface(&handle);
  return NewIntArray(env, {status, handle});
}

JNIEXPORT jintArray JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_getStatistics(JNIEnv* env, jclass,
                                                                                        jint handle,
                                                                                        jint initial) {
  StatisticsRecord record{initial, initial, initial, initial, initial, initial};
  const int status = eGetStatistics(handle, &record);
  return NewIntArray(env, {status, record.bytesSent, record.bytesReceived, record.pktsSent,
                           record.pktsReceived, record.reserved1, record.connectTime});
}

JNIEXPORT jintArray JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_getAllInterfaceHandles(JNIEnv* env,
                                                                                                 jclass) {
  int count = HANDLE_LIST_CAPACITY;
  std::vector<int> handles(HANDLE_LIST_CAPACITY, 0);
  const int status = eGetAllInterfaceHandles(&count, handles.data());
  std::vector<jint> result{status, count};
  result.insert(result.end(), handles.begin(), handles.end());
  return NewIntArray(env, result);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_getConnectionNames(JNIEnv* env, jclass,
                                                                                        jcharArray buffer,
                                                                                        jint capacity) {
  if (buffer == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "buffer");
    return 0;
  }
  const jsize length = env->GetArrayLength(buffer);
  if (capacity > length) {
    ThrowNew(env, "java/lang/IllegalArgumentException", "capacity exceeds the buffer");
    return 0;
  }
  std::vector<jchar> units(static_cast<size_t>(length));
  if (length > 0) env->GetCharArrayRegion(buffer, 0, length, units.data());
  const int status = eGetConnectionNames(reinterpret_cast<WCHAR*>(units.data()), capacity);
  if (length > 0) env->SetCharArrayRegion(buffer, 0, length, units.data());
  return status;
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_freeEventMemory(JNIEnv*, jclass,
                                                                                     jlong address) {
  return eFreeEventMemory(reinterpret_cast<void*>(static_cast<uintptr_t>(address)));
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_trace(JNIEnv* env, jclass,
                                                                           jstring component,
                                                                           jstring format, jint first,
                                                                           jint second) {
  ScopedUtfChars componentText(env, component);
  ScopedUtfChars formatText(env, format);
  if (componentText.c_str() == nullptr || formatText.c_str() == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "component and format are required");
    return;
  }
  TraceWithArguments(componentText.c_str(), formatText.c_str(), first, second);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceDirect_levelThroughExport(JNIEnv* env, jclass) {
  if (tracelevel == nullptr) {
    ThrowNew(env, "java/lang/IllegalStateException", "tracelevel points nowhere");
    return 0;
  }
  return *tracelevel;
}

}  // extern "C"
