// Natives of com.Korvex.Airvane.API.test.ServiceControl: the stand-ins' control interfaces, for Java.
#include "com_Korvex_Airvane_API_test_ServiceControl.h"
#include "test_jni.h"
#include "lumapi_control.h"
#include "lumtrace_control.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kTraceTextCapacity = 8192;
constexpr int kStatisticsValues = 6;

// An operation name as narrow text; empty after an exception (null name or no memory).
std::string OperationName(JNIEnv* env, jstring operation) {
  if (operation == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "operation");
    return std::string();
  }
  ScopedUtfChars chars(env, operation);
  return chars.c_str() == nullptr ? std::string() : std::string(chars.c_str());
}

// Narrow text of the stand-ins as a Java string, one char per byte (Latin-1), so any byte survives.
jstring NewLatin1String(JNIEnv* env, const char* text) {
  std::vector<jchar> units;
  for (const char* c = text; *c != '\0'; ++c) units.push_back(static_cast<unsigned char>(*c));
  return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

std::vector<jint> IntElements(JNIEnv* env, jintArray array) {
  std::vector<jint> values;
  if (array == nullptr) return values;
  values.resize(static_cast<size_t>(env->GetArrayLength(array)));
  if (!values.empty()) env->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
  return values;
}

jobject NewServiceCall(JNIEnv* env, const lumapi_call& call) {
  const jsize argc = call.argc < 0 ? 0 : (call.argc > LUMAPI_MAX_ARGS ? LUMAPI_MAX_ARGS : call.argc);
  ScopedLocalRef<jclass> type(env, env->FindClass("com/Korvex/Airvane/API/test/ServiceCall"));
  if (!type) return nullptr;
  jmethodID constructor =
      env->GetMethodID(type.get(), "<init>", "(Ljava/lang/String;[I[J[Ljava/lang/String;I)V");
  if (constructor == nullptr) return nullptr;

  std::string operation(call.operation, strnlen(call.operation, sizeof call.operation));
  ScopedLocalRef<jstring> name(env, NewLatin1String(env, operation.c_str()));
  if (!name) return nullptr;
  ScopedLocalRef<jintArray> kinds(env, env->NewIntArray(argc));
  if (!kinds) return nullptr;
  env->SetIntArrayRegion(kinds.get(), 0, argc, reinterpret_cast<const jint*>(call.kind));
  ScopedLocalRef<jlongArray> values(env, env->NewLongArray(argc));
  if (!values) return nullptr;
  env->SetLongArrayRegion(values.get(), 0, argc, reinterpret_cast<const jlong*>(call.value));

  ScopedLocalRef<jclass> stringType(env, env->FindClass("java/lang/String"));
  if (!stringType) return nullptr;
  ScopedLocalRef<jobjectArray> texts(env, env->NewObjectArray(argc, stringType.get(), nullptr));
  if (!texts) return nullptr;
  for (jsize i = 0; i < argc; ++i) {
    if (call.kind[i] != LUMAPI_ARG_TEXT || call.text[i] == nullptr) continue;
    ScopedLocalRef<jstring> text(env, NewStringFromUnits(env, call.text[i], call.text_units[i]));
    if (!text) return nullptr;
    env->SetObjectArrayElement(texts.get(), i, text.get());
  }
  return env->NewObject(type.get(), constructor, name.get(), kinds.get(), values.get(), texts.get(),
                        static_cast<jint>(call.thread_id));
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_resetNow(JNIEnv*, jclass) {
  lumapi_ctl_reset();
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setStatus(JNIEnv* env, jclass,
                                                                                 jstring operation,
                                                                                 jint status, jint times) {
  const std::string name = OperationName(env, operation);
  if (!env->ExceptionCheck()) lumapi_ctl_set_status(name.c_str(), status, times);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_pushStatus(JNIEnv* env, jclass,
                                                                                  jstring operation,
                                                                                  jint status, jint times) {
  const std::string name = OperationName(env, operation);
  if (!env->ExceptionCheck()) lumapi_ctl_push_status(name.c_str(), status, times);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setActiveHandle(JNIEnv*, jclass,
                                                                                       jint handle,
                                                                                       jboolean store) {
  lumapi_ctl_set_active_handle(handle, store ? 1 : 0);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setOpenInterfaceHandle(JNIEnv*, jclass,
                                                                                              jint handle) {
  lumapi_ctl_set_open_interface_handle(handle);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setHandleList(JNIEnv* env, jclass,
                                                                                     jintArray handles,
                                                                                     jint reportedCount) {
  if (handles == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "handles");
    return;
  }
  const std::vector<jint> values = IntElements(env, handles);
  lumapi_ctl_set_handle_list(values.data(), static_cast<int>(values.size()), reportedCount);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setStatistics(JNIEnv* env, jclass,
                                                                                     jintArray values,
                                                                                     jboolean store) {
  const std::vector<jint> elements = IntElements(env, values);
  if (elements.size() != kStatisticsValues) {
    ThrowNew(env, "java/lang/IllegalArgumentException", "exactly six statistics values are needed");
    return;
  }
  int32_t record[kStatisticsValues];
  for (int i = 0; i < kStatisticsValues; ++i) record[i] = elements[static_cast<size_t>(i)];
  lumapi_ctl_set_statistics(record, store ? 1 : 0);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setNames(JNIEnv* env, jclass,
                                                                                jint request, jstring text) {
  if (text == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "text");
    return;
  }
  const std::vector<uint16_t> units = StringUnits(env, text);
  lumapi_ctl_set_names(request, units.data(), static_cast<int>(units.size()));
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_handleCountGiven(JNIEnv*, jclass) {
  return lumapi_ctl_handle_count_given();
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_callCount(JNIEnv*, jclass) {
  return lumapi_ctl_call_count();
}

JNIEXPORT jobject JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_call(JNIEnv* env, jclass,
                                                                               jint index) {
  lumapi_call call{};
  if (lumapi_ctl_get_call(index, &call) == 0) return nullptr;
  return NewServiceCall(env, call);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_countCalls(JNIEnv* env, jclass,
                                                                                  jstring operation) {
  const std::string name = OperationName(env, operation);
  return env->ExceptionCheck() ? 0 : lumapi_ctl_count_calls(name.c_str());
}

JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_eventWindow(JNIEnv*, jclass) {
  return static_cast<jlong>(reinterpret_cast<uintptr_t>(lumapi_ctl_event_window()));
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_openValue(JNIEnv*, jclass) {
  return lumapi_ctl_open_value();
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_postEvent(JNIEnv* env, jclass,
                                                                                 jlong wparam,
                                                                                 jbyteArray record) {
  if (record == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "record");
    return 0;
  }
  std::vector<jbyte> bytes(static_cast<size_t>(env->GetArrayLength(record)));
  if (!bytes.empty()) env->GetByteArrayRegion(record, 0, static_cast<jsize>(bytes.size()), bytes.data());
  return lumapi_ctl_post_event(static_cast<uintptr_t>(wparam), bytes.data(), bytes.size());
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_postEvents(JNIEnv* env, jclass,
                                                                                  jlong wparam,
                                                                                  jbyteArray record,
                                                                                  jint count) {
  if (record == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "record");
    return 0;
  }
  std::vector<jbyte> bytes(static_cast<size_t>(env->GetArrayLength(record)));
  if (!bytes.empty()) env->GetByteArrayRegion(record, 0, static_cast<jsize>(bytes.size()), bytes.data());
  return lumapi_ctl_post_events(static_cast<uintptr_t>(wparam), bytes.data(), bytes.size(), count);
}

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_postMessage(JNIEnv*, jclass,
                                                                                      jint message,
                                                                                      jlong wparam,
                                                                                      jlong lparam) {
  return lumapi_ctl_post_message(static_cast<unsigned>(message), static_cast<uintptr_t>(wparam),
                                 static_cast<intptr_t>(lparam))
             ? JNI_TRUE
             : JNI_FALSE;
}

JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_recordAddress(JNIEnv*, jclass,
                                                                                     jint recordId) {
  return static_cast<jlong>(reinterpret_cast<uintptr_t>(lumapi_ctl_record_address(recordId)));
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_freedCount(JNIEnv*, jclass,
                                                                                  jint recordId) {
  return lumapi_ctl_freed_count(recordId);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_damagedRecords(JNIEnv*, jclass) {
  return lumapi_ctl_damaged_records();
}

JNIEXPORT jobject JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_ledger(JNIEnv* env, jclass) {
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  ScopedLocalRef<jclass> type(env, env->FindClass("com/Korvex/Airvane/API/test/ServiceLedger"));
  if (!type) return nullptr;
  jmethodID constructor = env->GetMethodID(type.get(), "<init>", "(IIIII)V");
  if (constructor == nullptr) return nullptr;
  return env->NewObject(type.get(), constructor, ledger.posted, ledger.freed_once, ledger.never_freed,
                        ledger.freed_more, ledger.unknown_frees);
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setDelay(JNIEnv* env, jclass,
                                                                                jstring operation,
                                                                                jint milliseconds) {
  const std::string name = OperationName(env, operation);
  if (!env->ExceptionCheck()) lumapi_ctl_set_delay(name.c_str(), milliseconds);
}

JNIEXPORT jobject JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_sessions(JNIEnv* env, jclass) {
  lumapi_session_ledger ledger{};
  lumapi_ctl_session_ledger(&ledger);
  ScopedLocalRef<jclass> type(env, env->FindClass("com/Korvex/Airvane/API/test/ServiceSessions"));
  if (!type) return nullptr;
  jmethodID constructor = env->GetMethodID(type.get(), "<init>", "(IIIIIIII)V");
  if (constructor == nullptr) return nullptr;
  return env->NewObject(type.get(), constructor, ledger.opens, ledger.refused_opens, ledger.closes,
                        ledger.closes_without_session, ledger.open_now, ledger.most_open_at_once,
                        ledger.overlapping_opens, ledger.most_calls_at_once);
}

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_waitAllFreed(JNIEnv*, jclass,
                                                                                       jint timeoutMillis) {
  return lumapi_ctl_wait_all_freed(timeoutMillis) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_setTraceLevel(JNIEnv*, jclass,
                                                                                     jint level) {
  lumtrace_ctl_set_level(level);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_traceLevel(JNIEnv*, jclass) {
  return lumtrace_ctl_level();
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_traceLineCount(JNIEnv*, jclass) {
  return lumtrace_ctl_line_count();
}

JNIEXPORT jobject JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_traceLine(JNIEnv* env, jclass,
                                                                                   jint index) {
  std::vector<char> component(kTraceTextCapacity, '\0');
  std::vector<char> text(kTraceTextCapacity, '\0');
  if (lumtrace_ctl_get_line(index, component.data(), kTraceTextCapacity, text.data(), kTraceTextCapacity) == 0) {
    return nullptr;
  }
  component.back() = '\0';
  text.back() = '\0';
  ScopedLocalRef<jclass> type(env, env->FindClass("com/Korvex/Airvane/API/test/TraceLine"));
  if (!type) return nullptr;
  jmethodID constructor = env->GetMethodID(type.get(), "<init>", "(Ljava/lang/String;Ljava/lang/String;)V");
  if (constructor == nullptr) return nullptr;
  ScopedLocalRef<jstring> componentText(env, NewLatin1String(env, component.data()));
  if (!componentText) return nullptr;
  ScopedLocalRef<jstring> lineText(env, NewLatin1String(env, text.data()));
  if (!lineText) return nullptr;
  return env->NewObject(type.get(), constructor, componentText.get(), lineText.get());
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_ServiceControl_clearTrace(JNIEnv*, jclass) {
  lumtrace_ctl_clear();
}

}  // extern "C"
