// The frame that a Java virtual machine makes around one call of a native method.
#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

#include "fakejvm/object.h"

namespace fakejvm {

class Vm;

namespace detail {
struct ThreadState;
}

// While it lives, the calling thread is inside a native method: local references that the native
// makes belong to this frame and are freed when it ends, as on a native's return. Local frames that
// the native pushed and did not pop are a violation. A pending exception stays pending (it is what
// the Java caller would receive): read it with Vm::pendingException or Vm::takePendingException.
//
//   { fakejvm::NativeCall call(vm); status = eLogon(call.env(), call.ref(api), call.string(u"user"), ...); }
class NativeCall {
 public:
  explicit NativeCall(Vm& vm);
  ~NativeCall();
  NativeCall(const NativeCall&) = delete;
  NativeCall& operator=(const NativeCall&) = delete;

  JNIEnv* env() const { return env_; }

  // A local reference to pass as an argument of the native (jobject, or jstring, jobjectArray...).
  template <typename T = jobject>
  T ref(const Object& object) {
    return static_cast<T>(argument(object));
  }
  // A new java/lang/String, passed as an argument.
  jstring string(const std::u16string& units);

 private:
  jobject argument(const Object& object);

  Vm& vm_;
  detail::ThreadState* thread_ = nullptr;
  JNIEnv* env_ = nullptr;
  std::size_t frameIndex_ = 0;
};

}  // namespace fakejvm
