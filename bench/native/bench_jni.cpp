// Natives of com.Korvex.Airvane.API.bench.JniBaselines: the baselines that the bridge's figures are
// measured against. Each makes the JNI calls (and the service call) that the bridge makes for one event
// or one request, and nothing else: no queue, no window, no trace gate, no conversions.
#include <jni.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "lumapi_control.h"
#include "service_api.h"

namespace {

constexpr jint kFrameCapacity = 32;  // what the bridge reserves for one dispatch

const char16_t kLogonText[] = u"user@example";     // the bridge bench's 272 record carries this text
const char16_t kConnectionText[] = u"connection";  // and its 262 record these
const char16_t kFirstAddress[] = u"192.168.1.10";
const char16_t kSecondAddress[] = u"10.0.0.1";

template <size_t N>
jstring NewText(JNIEnv* env, const char16_t (&text)[N]) {
  return env->NewString(reinterpret_cast<const jchar*>(text), static_cast<jsize>(N - 1));
}

// One event of `code` with the lookups the bridge makes for each event: the object's class, the callback,
// and for 262 the value class and its constructor.
void FireLookingUp(JNIEnv* env, jobject api, jint code, jint sequence) {
  env->PushLocalFrame(kFrameCapacity);
  jclass apiClass = env->GetObjectClass(api);
  switch (code) {
    case 279: {
      jmethodID callback = env->GetMethodID(apiClass, "fire_eMsg_NetworkInRange", "(I)V");
      env->CallVoidMethod(api, callback, sequence);
      break;
    }
    case 272: {
      jmethodID callback = env->GetMethodID(apiClass, "fire_eMsg_Logon", "(IILjava/lang/String;)V");
      env->CallVoidMethod(api, callback, sequence, 2, NewText(env, kLogonText));
      break;
    }
    case 262: {
      jclass infoClass = env->FindClass("com/Korvex/Airvane/API/eConnectionInfo");
      jmethodID constructor = env->GetMethodID(
          infoClass, "<init>", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V");
      jstring text = NewText(env, kConnectionText);
      jstring second = NewText(env, kSecondAddress);
      jstring first = NewText(env, kFirstAddress);
      jobject info = env->NewObject(infoClass, constructor, 7, first, second, text, JNI_TRUE, JNI_FALSE, JNI_TRUE,
                                    JNI_FALSE, JNI_TRUE);
      jmethodID callback =
          env->GetMethodID(apiClass, "fire_eMsg_ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V");
      env->CallVoidMethod(api, callback, sequence, 2, info);
      break;
    }
    default:
      break;
  }
  env->ExceptionClear();
  env->PopLocalFrame(nullptr);
}

// The same calls with every lookup made once, before the loop.
struct Cached {
  jmethodID inRange = nullptr;
  jmethodID logon = nullptr;
  jmethodID connectionInfo = nullptr;
  jclass infoClass = nullptr;  // global reference
  jmethodID infoConstructor = nullptr;

  Cached(JNIEnv* env, jobject api) {
    jclass apiClass = env->GetObjectClass(api);
    inRange = env->GetMethodID(apiClass, "fire_eMsg_NetworkInRange", "(I)V");
    logon = env->GetMethodID(apiClass, "fire_eMsg_Logon", "(IILjava/lang/String;)V");
    connectionInfo =
        env->GetMethodID(apiClass, "fire_eMsg_ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V");
    jclass info = env->FindClass("com/Korvex/Airvane/API/eConnectionInfo");
    infoClass = static_cast<jclass>(env->NewGlobalRef(info));
    infoConstructor =
        env->GetMethodID(info, "<init>", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V");
    env->DeleteLocalRef(info);
    env->DeleteLocalRef(apiClass);
  }
  void Release(JNIEnv* env) { env->DeleteGlobalRef(infoClass); }

  void Fire(JNIEnv* env, jobject api, jint code, jint sequence) const {
    env->PushLocalFrame(kFrameCapacity);
    switch (code) {
      case 279: env->CallVoidMethod(api, inRange, sequence); break;
      case 272: env->CallVoidMethod(api, logon, sequence, 2, NewText(env, kLogonText)); break;
      case 262: {
        jstring text = NewText(env, kConnectionText);
        jstring second = NewText(env, kSecondAddress);
        jstring first = NewText(env, kFirstAddress);
        jobject value = env->NewObject(infoClass, infoConstructor, 7, first, second, text, JNI_TRUE, JNI_FALSE,
                                       JNI_TRUE, JNI_FALSE, JNI_TRUE);
        env->CallVoidMethod(api, connectionInfo, sequence, 2, value);
        break;
      }
      default: break;
    }
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
  }
};

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_fireLookingUp(JNIEnv* env, jclass, jobject api,
                                                                                     jint code, jint count) {
  for (jint i = 0; i < count; ++i) FireLookingUp(env, api, code, i);
}

// The floor together with the service's hand-back of each record, which the bridge makes for every
// event: the price of the service's eFreeEventMemory, which no bridge can avoid.
JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_fireLookingUpAndHandBack(JNIEnv* env, jclass,
                                                                                                 jobject api, jint code,
                                                                                                 jint count) {
  unsigned char record[64] = {};
  for (jint i = 0; i < count; ++i) {
    FireLookingUp(env, api, code, i);
    eFreeEventMemory(record);
  }
}

// The floor once more, on a thread of its own attached to the virtual machine as the bridge's event thread
// is: with no Java frame on its stack, FindClass starts from the system class loader instead of its
// caller's, and the thread allocates from buffers of its own that start small. Returns the nanoseconds of
// the loop alone (the thread's start and attach not counted), or -1 when the thread could not attach.
JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_fireLookingUpOnAttachedThread(
    JNIEnv* env, jclass, jobject api, jint code, jint count) {
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK) return -1;
  const jobject shared = env->NewGlobalRef(api);
  if (shared == nullptr) return -1;
  jlong elapsed = -1;
  std::thread thread([&] {
    JNIEnv* threadEnv = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr) != JNI_OK) return;
    const auto start = std::chrono::steady_clock::now();
    for (jint i = 0; i < count; ++i) FireLookingUp(threadEnv, shared, code, i);
    elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    vm->DetachCurrentThread();
  });
  thread.join();
  env->DeleteGlobalRef(shared);
  return elapsed;
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_fireCached(JNIEnv* env, jclass, jobject api,
                                                                                  jint code, jint count) {
  Cached cached(env, api);
  for (jint i = 0; i < count; ++i) cached.Fire(env, api, code, i);
  cached.Release(env);
}

// The floor of a request native: the handle read through the Java accessor, the service call, the status.
JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_signalQualityFloor(JNIEnv* env, jclass,
                                                                                          jobject handleObject) {
  jclass handleClass = env->GetObjectClass(handleObject);
  jmethodID getter = env->GetMethodID(handleClass, "getInterfaceHandle", "()I");
  return eGetSignalQuality(env->CallIntMethod(handleObject, getter));
}

// The service call alone, the part of every request that belongs to the service.
JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_serviceOnly(JNIEnv*, jclass, jint handle) {
  return eGetSignalQuality(handle);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_bench_JniBaselines_identity(JNIEnv*, jclass, jint value) {
  return value;
}

}  // extern "C"
