// Owners for JNI resources: each is released where it was acquired, on every path.
#ifndef LUMAPIJ_SCOPED_JNI_H
#define LUMAPIJ_SCOPED_JNI_H

#include <jni.h>

// A local reference, deleted when the owner goes out of scope.
template <typename T>
class ScopedLocalRef {
 public:
  ScopedLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~ScopedLocalRef() {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
  }
  ScopedLocalRef(const ScopedLocalRef&) = delete;
  ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;

  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JNIEnv* env_;
  T ref_;
};

// A local reference frame: every local reference made inside it is freed when it is popped, so a
// thread that never returns to Java does not accumulate them.
class ScopedLocalFrame {
 public:
  ScopedLocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
  ~ScopedLocalFrame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  ScopedLocalFrame(const ScopedLocalFrame&) = delete;
  ScopedLocalFrame& operator=(const ScopedLocalFrame&) = delete;

  // False when the virtual machine could not make room; an OutOfMemoryError is then pending.
  bool pushed() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// The UTF-16 units of a Java string, given back to the virtual machine when the owner goes out of scope.
class ScopedStringChars {
 public:
  ScopedStringChars(JNIEnv* env, jstring string)
      : env_(env), string_(string), chars_(env->GetStringChars(string, nullptr)) {}
  ~ScopedStringChars() {
    if (chars_ != nullptr) env_->ReleaseStringChars(string_, chars_);
  }
  ScopedStringChars(const ScopedStringChars&) = delete;
  ScopedStringChars& operator=(const ScopedStringChars&) = delete;

  // Null when the units could not be had; an exception is then pending.
  const jchar* get() const { return chars_; }

 private:
  JNIEnv* env_;
  jstring string_;
  const jchar* chars_;
};

#endif  // LUMAPIJ_SCOPED_JNI_H
