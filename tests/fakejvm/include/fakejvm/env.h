// What a Java method implemented by a test sees of the virtual machine while it runs.
#pragma once

#include <jni.h>

#include <string>
#include <thread>

#include "fakejvm/value.h"

namespace fakejvm {

class Vm;

namespace detail {
struct State;
struct ThreadState;
}  // namespace detail

// The Java side of one thread during a call of a test-defined method. Everything here acts as Java
// code would: no JNI checks, no references made; the virtual machine's lock is not held meanwhile,
// so an implementation may block or call back into JNI through jni().
class Env {
 public:
  Env(detail::State& state, detail::ThreadState& thread) : state_(&state), thread_(&thread) {}

  Vm& vm() const;
  // The JNIEnv of the thread the method runs on.
  JNIEnv* jni() const;
  std::thread::id thread() const;

  // `throw new <className>(message)`: the exception becomes pending when the method returns, and the
  // JNI call that ran the method returns zero or null.
  void throwNew(const std::string& className, const std::string& message = std::string()) const;
  void throwObject(const Object& throwable) const;

  Object newString(const std::u16string& units) const;
  // `new <className>(args)` through the constructor of the given signature.
  Object newObject(const std::string& className, const std::string& constructorSignature = "()V",
                   const Args& args = Args()) const;

  detail::State& state() const { return *state_; }
  detail::ThreadState& threadState() const { return *thread_; }

 private:
  detail::State* state_;
  detail::ThreadState* thread_;
};

}  // namespace fakejvm
