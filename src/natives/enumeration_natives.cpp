// Natives that hand results back at once: the list of interface handles and an interface's statistics.
#include <jni.h>
#include <windows.h>

#include <algorithm>

#include "native_arguments.h"
#include "service/service_api.h"

namespace {

const char kHandleClass[] = "com/Korvex/Airvane/API/eInterfaceHandle";

// Appends one eInterfaceHandle per listed handle to the vector, in the service's order. Stops at the
// first JNI failure, with its exception pending.
void AppendHandles(JNIEnv* env, jobject vector, const int* handles, int count) {
  ScopedLocalRef<jclass> handleClass(env, env->FindClass(kHandleClass));
  if (!handleClass) return;
  jmethodID constructor = env->GetMethodID(handleClass.get(), "<init>", "(I)V");
  if (constructor == nullptr) return;
  ScopedLocalRef<jclass> vectorClass(env, env->GetObjectClass(vector));
  if (!vectorClass) return;
  jmethodID addElement = env->GetMethodID(vectorClass.get(), "addElement", "(Ljava/lang/Object;)V");
  if (addElement == nullptr) return;
  for (int i = 0; i < count; ++i) {
    // Released once added: a list may hold 32 handles, more than a native is promised local room for.
    ScopedLocalRef<jobject> handle(env, env->NewObject(handleClass.get(), constructor, handles[i]));
    if (!handle) return;
    env->CallVoidMethod(vector, addElement, handle.get());
    if (env->ExceptionCheck()) return;
  }
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eGetAllInterfaceHandles(JNIEnv* env,
                                                                                                   jobject,
                                                                                                   jobject handles) {
  if (!RequireNonNull(env, handles, "handles")) return 0;
  int list[HANDLE_LIST_CAPACITY] = {};
  int count = HANDLE_LIST_CAPACITY;
  const int status = eGetAllInterfaceHandles(&count, list);
  if (status != STATUS_SUCCESS) return status;
  // The list holds 32 handles whatever count the service reports.
  AppendHandles(env, handles, list, std::clamp(count, 0, static_cast<int>(HANDLE_LIST_CAPACITY)));
  return status;
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eGetStatistics(JNIEnv* env, jobject,
                                                                                         jobject handleObject,
                                                                                         jobject statistics) {
  jint handle = 0;
  if (!RequireNonNull(env, handleObject, "handle") || !RequireNonNull(env, statistics, "statistics") ||
      !ReadHandleArgument(env, handleObject, "handle", &handle)) {
    return 0;
  }
  StatisticsRecord record = {};  // what Java sees when the service fills nothing
  const int status = eGetStatistics(handle, &record);

  const struct {
    const char* setter;
    int32_t value;
  } fields[] = {
      {"setBytes_sent", record.bytesSent},   {"setBytes_received", record.bytesReceived},
      {"setPkts_sent", record.pktsSent},     {"setPkts_received", record.pktsReceived},
      {"setReserved1", record.reserved1},    {"setConnectTime", record.connectTime},
  };
  ScopedLocalRef<jclass> statisticsClass(env, env->GetObjectClass(statistics));
  if (!statisticsClass) return status;
  for (const auto& field : fields) {  // whatever the status
    jmethodID setter = env->GetMethodID(statisticsClass.get(), field.setter, "(I)V");
    if (setter == nullptr) break;  // NoSuchMethodError pending for the caller
    env->CallVoidMethod(statistics, setter, static_cast<jint>(field.value));
    if (env->ExceptionCheck()) break;
  }
  return status;
}
