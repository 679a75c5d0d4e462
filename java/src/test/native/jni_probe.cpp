// Natives of com.Korvex.Airvane.API.test.JniProbe: JNI lookups made exactly as the native library makes
// them, and deliberate JNI misuse that the test runner must notice under -Xcheck:jni.
#include "com_Korvex_Airvane_API_test_JniProbe.h"
#include "test_jni.h"

#include <string>
#include <thread>

namespace {

// True when `ref` is non-null; otherwise clears the exception that the failed lookup left pending.
bool FoundOrClear(JNIEnv* env, const void* ref) {
  if (ref != nullptr) return true;
  env->ExceptionClear();
  return false;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_hasMethod(JNIEnv* env, jclass,
                                                                               jclass type, jstring name,
                                                                               jstring signature) {
  ScopedUtfChars methodName(env, name);
  ScopedUtfChars methodSignature(env, signature);
  if (type == nullptr || methodName.c_str() == nullptr || methodSignature.c_str() == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "type, name and signature are required");
    return JNI_FALSE;
  }
  jmethodID method = env->GetMethodID(type, methodName.c_str(), methodSignature.c_str());
  return FoundOrClear(env, method) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_hasClass(JNIEnv* env, jclass,
                                                                              jstring name) {
  ScopedUtfChars className(env, name);
  if (className.c_str() == nullptr) {
    ThrowNew(env, "java/lang/NullPointerException", "name is required");
    return JNI_FALSE;
  }
  ScopedLocalRef<jclass> type(env, env->FindClass(className.c_str()));
  return FoundOrClear(env, type.get()) ? JNI_TRUE : JNI_FALSE;
}

// A thread that the VM did not start finds classes through the system class loader, as the event thread
// of the native library does.
JNIEXPORT jboolean JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_hasClassOnAttachedThread(JNIEnv* env,
                                                                                              jclass,
                                                                                              jstring name) {
  std::string className;
  {
    ScopedUtfChars chars(env, name);
    if (chars.c_str() == nullptr) {
      ThrowNew(env, "java/lang/NullPointerException", "name is required");
      return JNI_FALSE;
    }
    className = chars.c_str();
  }
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK) {
    ThrowNew(env, "java/lang/IllegalStateException", "GetJavaVM failed");
    return JNI_FALSE;
  }
  bool attached = false;
  bool found = false;
  std::thread lookup([&] {
    JNIEnv* threadEnv = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr) != JNI_OK) return;
    attached = true;
    {
      ScopedLocalRef<jclass> type(threadEnv, threadEnv->FindClass(className.c_str()));
      found = FoundOrClear(threadEnv, type.get());
    }
    vm->DetachCurrentThread();
  });
  lookup.join();
  if (!attached) {
    ThrowNew(env, "java/lang/IllegalStateException", "AttachCurrentThread failed");
    return JNI_FALSE;
  }
  return found ? JNI_TRUE : JNI_FALSE;
}

// Misuse: a JNI call other than the exception and release functions while an exception is pending.
JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_callWithExceptionPending(JNIEnv* env,
                                                                                          jclass) {
  ScopedLocalRef<jclass> type(env, env->FindClass("java/lang/IllegalStateException"));
  if (!type) return;
  env->ThrowNew(type.get(), "thrown on purpose");
  ScopedLocalRef<jclass> other(env, env->FindClass("java/lang/Object"));  // the misuse
  env->ExceptionClear();
}

// Misuse: more local references than the VM guarantees, without asking for room.
JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_exceedLocalCapacity(JNIEnv* env, jclass,
                                                                                     jint references) {
  for (jint i = 0; i < references; ++i) {
    if (env->NewStringUTF("x") == nullptr) return;  // deliberately never deleted
  }
}

// Misuse: a string function given an object that is not a string (the VM stops with a fatal error).
JNIEXPORT void JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_passNonString(JNIEnv* env, jclass,
                                                                               jobject notAString) {
  ScopedUtfChars chars(env, static_cast<jstring>(notAString));
}

// The same operations as the misuse cases, done right; returns the number of references made.
JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_test_JniProbe_useCorrectly(JNIEnv* env, jclass,
                                                                              jint references,
                                                                              jstring text) {
  {
    ScopedLocalRef<jclass> type(env, env->FindClass("java/lang/IllegalStateException"));
    if (!type) return -1;
    env->ThrowNew(type.get(), "thrown on purpose");
    env->ExceptionClear();  // cleared before the next call
    ScopedLocalRef<jclass> other(env, env->FindClass("java/lang/Object"));
    if (!other) return -1;
  }
  jint made = 0;
  {
    ScopedLocalFrame frame(env, references);
    if (!frame.pushed()) return -1;
    for (; made < references; ++made) {
      if (env->NewStringUTF("x") == nullptr) return -1;
    }
  }
  ScopedUtfChars chars(env, text);
  return chars.c_str() == nullptr ? -1 : made;
}

}  // extern "C"
