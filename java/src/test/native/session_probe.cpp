// Natives of com.Korvex.Airvane.API.test.SessionProbe: what a race test needs to tie the service's call log
// to the Java threads that made the calls, and each posted record to the session window it went to.
#include "com_Korvex_Airvane_API_test_SessionProbe.h"
#include "test_jni.h"
#include "lumapi_control.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

jlong WindowValue(void* window) { return static_cast<jlong>(reinterpret_cast<uintptr_t>(window)); }

// Kinds in the array that sessionCalls returns.
constexpr jlong kOpen = 0;
constexpr jlong kClose = 1;

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_SessionProbe_currentThreadId(JNIEnv*, jclass) {
  return static_cast<jint>(GetCurrentThreadId());
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_SessionProbe_postTagged(JNIEnv* env, jclass, jlong wparam,
                                                                                jbyteArray record,
                                                                                jlongArray windows) {
  if (record == nullptr || windows == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", record == nullptr ? "record" : "windows");
    return 0;
  }
  if (env->GetArrayLength(windows) < 2) {
    ThrowNew(env, "java/lang/IllegalArgumentException", "windows needs room for two handles");
    return 0;
  }
  std::vector<jbyte> bytes(static_cast<size_t>(env->GetArrayLength(record)));
  if (!bytes.empty()) env->GetByteArrayRegion(record, 0, static_cast<jsize>(bytes.size()), bytes.data());
  // The service's window before and after the post. The bridge gives every session a window of its own
  // and window handles are never reused, so when both are the same the post went to that window.
  const jlong before = WindowValue(lumapi_ctl_event_window());
  const int id = lumapi_ctl_post_event(static_cast<uintptr_t>(wparam), bytes.data(), bytes.size());
  const jlong after = WindowValue(lumapi_ctl_event_window());
  const jlong seen[2] = {before, after};
  env->SetLongArrayRegion(windows, 0, 2, seen);
  return id;
}

JNIEXPORT jlongArray JNICALL Java_com_Korvex_Airvane_API_test_SessionProbe_sessionCalls(JNIEnv* env, jclass) {
  std::vector<jlong> out;
  lumapi_call call{};
  for (int index = 0; lumapi_ctl_get_call(index, &call) != 0; ++index) {
    const bool open = strcmp(call.operation, "eOpenApi") == 0;
    if (!open && strcmp(call.operation, "eCloseApi") != 0) continue;
    out.push_back(index);
    out.push_back(open ? kOpen : kClose);
    out.push_back(open && call.argc > 0 ? call.value[0] : 0);
    out.push_back(static_cast<jlong>(call.thread_id));
  }
  jlongArray array = env->NewLongArray(static_cast<jsize>(out.size()));
  if (array == nullptr) return nullptr;
  if (!out.empty()) env->SetLongArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
  return array;
}

}  // extern "C"
