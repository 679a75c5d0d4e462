// The checks every JNI function makes on entry and exit, as -Xcheck:jni makes them.
#pragma once

#include <jni.h>

#include <mutex>
#include <string>

#include "state.h"

namespace fakejvm::detail {

// Whether a function may be called while an exception is pending: the exception functions and the
// release, delete and frame functions may; everything else is a violation.
enum class Pending { Forbidden, Allowed };

// Made first thing in every JNI function: finds the state behind the JNIEnv and takes its lock,
// checks the thread, a pending exception and a due exception check. On exit it checks the local
// reference capacity of the current frame. When the JNIEnv is unusable, ok() is false and the
// function returns zero.
class Entry {
 public:
  Entry(JNIEnv* env, std::string fn, Pending pending);
  ~Entry();
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;

  bool ok() const { return thread_ != nullptr; }
  State& state() const { return *state_; }
  ThreadState& thread() const { return *thread_; }
  std::unique_lock<std::mutex>& lock() { return lock_; }
  const std::string& fn() const { return fn_; }

  void violation(const std::string& text);
  // A reference as this thread may use it; a bad one is a violation and gives false.
  bool resolve(jobject ref, ObjPtr& out);
  // A jclass: null or not a Class object is a violation.
  bool resolveClass(jclass ref, ClassPtr& out);
  jobject local(const ObjPtr& obj);
  bool exceptionPending() const { return static_cast<bool>(thread_->pending); }
  void raise(const std::string& className, const std::string& message);
  // Asks for an exception check before the next JNI call (after calls that run Java code).
  void requireExceptionCheck() { thread_->checkDueFrom = fn_; }

 private:
  State* state_ = nullptr;
  ThreadState* thread_ = nullptr;
  std::unique_lock<std::mutex> lock_;
  std::string fn_;
};

}  // namespace fakejvm::detail
