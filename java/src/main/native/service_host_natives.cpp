// lumapijhost: the natives of com.Korvex.Airvane.API.ServiceHost, beside the proxy of the service
// library that they talk to (service_host_control.h). The proxy tells of each host's end on a thread of
// its own; that thread is attached to the JVM for the one call of ServiceHost.ended.
#include <jni.h>
#include <string.h>

#include "com_Korvex_Airvane_API_ServiceHost.h"
#include "service_host_control.h"

namespace {

JavaVM* vm = nullptr;
jclass serviceHostClass = nullptr;  // a global reference, kept for the process: the class is never unloaded
                                    // while the proxy, which calls back, stays loaded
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

 private:
  JNIEnv* env_ = nullptr;
  bool attached_ = false;
};

// The reason goes as bytes (UTF-8 on the proxy's side, not always JNI's modified UTF-8).
void HostEnded(int exitCode, const char* reason, void*) {
  if (vm == nullptr || endedMethod == nullptr) return;
  AttachedThread thread;
  JNIEnv* env = thread.env();
  if (env == nullptr) return;
  const jsize length = reason != nullptr ? static_cast<jsize>(strlen(reason)) : 0;
  jbyteArray bytes = env->NewByteArray(length);
  if (bytes == nullptr) {
    env->ExceptionClear();
    return;
  }
  if (length > 0) env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(reason));
  env->CallStaticVoidMethod(serviceHostClass, endedMethod, static_cast<jint>(exitCode), bytes);
  // A logging handler that throws must not leave an exception behind on a thread of the bridge.
  if (env->ExceptionCheck()) env->ExceptionClear();
  env->DeleteLocalRef(bytes);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* javaVm, void*) {
  vm = javaVm;
  return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeStart(JNIEnv* env, jclass type,
                                                                           jstring serviceFolder) {
  if (serviceHostClass == nullptr) {
    const jmethodID method = env->GetStaticMethodID(type, "ended", "(I[B)V");
    if (method == nullptr) return;  // NoSuchMethodError pending
    serviceHostClass = static_cast<jclass>(env->NewGlobalRef(type));
    if (serviceHostClass == nullptr) return;
    endedMethod = method;
  }
  if (serviceFolder != nullptr) {
    const char* folder = env->GetStringUTFChars(serviceFolder, nullptr);
    if (folder == nullptr) return;  // OutOfMemoryError pending
    lumapihost_set_service_folder(folder);
    env->ReleaseStringUTFChars(serviceFolder, folder);
  } else {
    lumapihost_set_service_folder(nullptr);
  }
  lumapihost_set_ended_callback(HostEnded, nullptr);
}

JNIEXPORT jlong JNICALL Java_com_Korvex_Airvane_API_ServiceHost_nativeProcessId(JNIEnv*, jclass) {
  return static_cast<jlong>(lumapihost_process_id());
}

}  // extern "C"
