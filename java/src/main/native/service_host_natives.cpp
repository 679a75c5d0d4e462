// lumapijhost: the natives of com.Korvex.Airvane.API.ServiceHost, beside the proxy of the service
// library that they talk to (service_host_control.h). The proxy tells of each host's end on a thread of
// its own; that thread is attached to the JVM for the one call of ServiceHost.ended. A host whose program
// could not even be started is told on the thread whose call tried to start it, a Java thread inside a
// native: ServiceHost.ended hears so, and tells the listeners from a thread of its own instead.
//
// The class is held by a weak global reference only: a strong one would keep the class loader that
// loaded it (and with it this library) for the life of the process, so that a redeploy could never load
// the API again. An end reported after that loader was collected reaches nobody.
#include <jni.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "com_Korvex_Airvane_API_ServiceHost.h"
#include "service_host_control.h"
#include "utf16_to_utf8.h"

namespace {

JavaVM* vm = nullptr;
jweak serviceHostClass = nullptr;  // set once, in nativeStart; deleted in JNI_OnUnload
jmethodID endedMethod = nullptr;

// Attaches the calling thread when it is not a JVM thread yet, and detaches it again when done.
class AttachedThread {
 public:
  AttachedThread() {
    if (vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6) == JNI_EDETACHED) {
      JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("lumapij-service-host"), nullptr};
      if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env_), &args) == JNI_OK) {
        attached_ = true;
      } else {
        env_ = nullptr;
      }
    }
  }
  ~AttachedThread() {
    if (attached_) vm->DetachCurrentThread();
  }
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;
  JNIEnv* env() const { return env_; }
  // Whether the thread was attached for this call (the proxy's own thread), not a Java thread in a native.
  bool attachedHere() const { return attached_; }

 private:
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

// A local reference for the duration of a scope.
class LocalRef {
 public:
  LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
  ~LocalRef() {
    if (object_ != nullptr) env_->DeleteLocalRef(object_);
  }
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  jobject get() const { return object_; }

 private:
  JNIEnv* env_;
  jobject object_;
};

// A Java string's units, released when the scope ends.
class StringUnits {
 public:
  StringUnits(JNIEnv* env, jstring text) : env_(env), text_(text), units_(env->GetStringChars(text, nullptr)) {}
  ~StringUnits() {
    if (units_ != nullptr) env_->ReleaseStringChars(text_, units_);
  }
  StringUnits(const StringUnits&) = delete;
  StringUnits& operator=(const StringUnits&) = delete;
  std::string Utf8() const {
    return lumapijhost::Utf16ToUtf8(reinterpret_cast<const uint16_t*>(units_),
                                    static_cast<size_t>(env_->GetStringLength(text_)));
  }
  bool ok() const { return units_ != nullptr; }

 private:
  JNIEnv* env_;
  jstring text_;
  const jchar* units_;
};

jbyteArray Bytes(JNIEnv* env, const char* text, size_t length) {
  jbyteArray bytes = env->NewByteArray(static_cast<jsize>(length));
  if (bytes != nullptr && length > 0) {
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(length), reinterpret_cast<const jbyte*>(text));
  }
  return bytes;
}

// The reason goes as bytes (UTF-8 on the proxy's side, not always JNI's modified UTF-8).
void HostEnded(int exitCode, const char* reason, void*) {
  if (vm == nullptr || endedMethod == nullptr) return;
  AttachedThread thread;
  JNIEnv* env = thread.env();
  if (env == nullptr) return;
  // Null once the loader of ServiceHost was collected: that deployment is gone, nobody is to be told.
  LocalRef type(env, env->NewLocalRef(serviceHostClass));
  if (type.get() == nullptr) return;
  LocalRef bytes(env, Bytes(env, reason != nullptr ? reason : "", reason != nullptr ? strlen(reason) : 0));
  if (bytes.get() == nullptr) {
    env->ExceptionClear();
    return;
  }
  env->CallStaticVoidMethod(static_cast<jclass>(type.get()), endedMethod, static_cast<jint>(exitCode),
                            static_cast<jbyteArray>(bytes.get()), static_cast<jboolean>(thread.attachedHere()));
  // A logging handler that throws must not leave an exception behind on a thread of the bridge.
  if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* javaVm, void*) {
  vm = javaVm;
  return JNI_VERSION_1_6;
}

// The JVM unloads this library once the loader of ServiceHost was collected: the proxy, which stays
// loaded, must not call into it any more.
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* javaVm, void*) {
  lumapihost_set_ended_callback(nullptr, nullptr);
  JNIEnv* env = nullptr;
  if (serviceHostClass != nullptr &&
      javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
    env->DeleteWeakGlobalRef(serviceHostClass);
  }
  serviceHostClass = nullptr;
  endedMethod = nullptr;
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeStart(JNIEnv* env, jclass type,
                                                                           jstring serviceFolder,
                                                                           jint timeoutMillis) {
  if (serviceHostClass == nullptr) {
    const jmethodID method = env->GetStaticMethodID(type, "ended", "(I[BZ)V");
    if (method == nullptr) return;  // NoSuchMethodError pending
    serviceHostClass = env->NewWeakGlobalRef(type);
    if (serviceHostClass == nullptr) return;  // OutOfMemoryError pending
    endedMethod = method;
  }
  if (serviceFolder != nullptr) {
    StringUnits folder(env, serviceFolder);
    if (!folder.ok()) return;  // OutOfMemoryError pending
    lumapihost_set_service_folder(folder.Utf8().c_str());
  } else {
    lumapihost_set_service_folder(nullptr);
  }
  lumapihost_set_timeout(static_cast<unsigned int>(timeoutMillis));
  lumapihost_set_ended_callback(HostEnded, nullptr);
}

JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeState(JNIEnv*, jclass) {
  return static_cast<jint>(lumapihost_state());
}

JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeProcessId(JNIEnv*, jclass) {
  return static_cast<jlong>(lumapihost_process_id());
}

JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeStartTime(JNIEnv*, jclass) {
  return static_cast<jlong>(lumapihost_start_time());
}

// The program's path as UTF-8 bytes; its length is asked first, as lumapihost_end_reason's convention has it.
JNIEXPORT jbyteArray JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeProgram(JNIEnv* env, jclass) {
  std::vector<char> buffer(1);
  int length = lumapihost_program(buffer.data(), static_cast<int>(buffer.size()));
  while (length >= static_cast<int>(buffer.size())) {
    buffer.resize(static_cast<size_t>(length) + 1);
    length = lumapihost_program(buffer.data(), static_cast<int>(buffer.size()));
  }
  return Bytes(env, buffer.data(), length > 0 ? static_cast<size_t>(length) : 0);
}

// The round trip in microseconds, or -1 when no host answered.
JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativePing(JNIEnv*, jclass) {
  long long microseconds = 0;
  return lumapihost_ping(&microseconds) == 0 ? static_cast<jlong>(microseconds) : -1;
}

}  // extern "C"
