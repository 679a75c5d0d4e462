#include "jni_helpers.h"

namespace {

jmethodID FindAccessor(JNIEnv* env, jobject handleObject, const char* name, const char* signature) {
  if (handleObject == nullptr) {
    ThrowJava(env, "java/lang/NullPointerException", "interface handle object is null");
    return nullptr;
  }
  ScopedLocalRef<jclass> cls(env, env->GetObjectClass(handleObject));
  if (!cls) return nullptr;
  return env->GetMethodID(cls.get(), name, signature);  // null with NoSuchMethodError pending
}

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Bytes that one character (one unit, or a surrogate pair) takes in the ANSI code page.
int AnsiBytesOf(const WCHAR* character, int units) {
  return WideCharToMultiByte(CP_ACP, 0, character, units, nullptr, 0, nullptr, nullptr);
}

}  // namespace

void ThrowJava(JNIEnv* env, const char* className, const char* message) {
  ScopedLocalRef<jclass> cls(env, env->FindClass(className));
  if (cls) env->ThrowNew(cls.get(), message);  // FindClass failing leaves its own error pending
}

jint ReadInterfaceHandle(JNIEnv* env, jobject handleObject) {
  jmethodID getter = FindAccessor(env, handleObject, "getInterfaceHandle", "()I");
  if (getter == nullptr) return 0;
  const jint value = env->CallIntMethod(handleObject, getter);
  return env->ExceptionCheck() ? 0 : value;
}

void WriteInterfaceHandle(JNIEnv* env, jobject handleObject, jint value) {
  jmethodID setter = FindAccessor(env, handleObject, "setInterfaceHandle", "(I)V");
  if (setter == nullptr) return;
  env->CallVoidMethod(handleObject, setter, value);
}

WCHAR* AnsiToWide(WCHAR* destination, const char* source, int capacity) {
  destination[0] = 0;
  MultiByteToWideChar(CP_ACP, 0, source, -1, destination, capacity);
  return destination;
}

char* WideToAnsi(char* destination, const WCHAR* source, int capacity) {
  destination[0] = 0;
  if (WideCharToMultiByte(CP_ACP, 0, source, -1, destination, capacity, nullptr, nullptr) != 0) {
    return destination;
  }
  if (capacity <= 0) return destination;
  // Too little room (a code page with more than two bytes per unit): keep the longest run of whole
  // characters that fits together with the terminator, never a part of one.
  int units = 0;
  int bytes = 0;
  while (source[units] != 0) {
    const int step = IsHighSurrogate(source[units]) && IsLowSurrogate(source[units + 1]) ? 2 : 1;
    const int size = AnsiBytesOf(source + units, step);
    if (size <= 0 || bytes + size > capacity - 1) break;
    bytes += size;
    units += step;
  }
  const int written =
      units == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, source, units, destination, capacity - 1, nullptr, nullptr);
  destination[written > 0 ? written : 0] = 0;
  return destination;
}
