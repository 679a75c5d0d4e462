// What the test natives add to the bridge's owners of JNI resources: strings in and out, and exceptions.
#ifndef LUMAPIJ_TEST_JNI_H
#define LUMAPIJ_TEST_JNI_H

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "binding/scoped_jni.h"

// The modified UTF-8 bytes of a Java string; c_str() is null for a null string or when the VM had no memory
// (then an OutOfMemoryError is pending).
class ScopedUtfChars {
 public:
  ScopedUtfChars(JNIEnv* env, jstring text)
      : env_(env), text_(text), chars_(text == nullptr ? nullptr : env->GetStringUTFChars(text, nullptr)) {}
  ~ScopedUtfChars() {
    if (chars_ != nullptr) env_->ReleaseStringUTFChars(text_, chars_);
  }
  ScopedUtfChars(const ScopedUtfChars&) = delete;
  ScopedUtfChars& operator=(const ScopedUtfChars&) = delete;

  const char* c_str() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring text_;
  const char* chars_;
};

// Every UTF-16 unit of a Java string, zero units included (GetStringRegion pins nothing).
inline std::vector<uint16_t> StringUnits(JNIEnv* env, jstring text) {
  std::vector<uint16_t> units;
  if (text == nullptr) return units;
  const jsize length = env->GetStringLength(text);
  units.resize(static_cast<size_t>(length));
  if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return units;
}

// A Java string made of `count` UTF-16 units; null for a null `units`. May leave OutOfMemoryError pending.
inline jstring NewStringFromUnits(JNIEnv* env, const uint16_t* units, jsize count) {
  if (units == nullptr) return nullptr;
  return env->NewString(reinterpret_cast<const jchar*>(units), count);
}

// Throws a new exception of class `className`; does nothing if one is already pending.
inline void ThrowNew(JNIEnv* env, const char* className, const std::string& message) {
  if (env->ExceptionCheck()) return;
  ScopedLocalRef<jclass> type(env, env->FindClass(className));
  if (type) env->ThrowNew(type.get(), message.c_str());
}

#endif  // LUMAPIJ_TEST_JNI_H
