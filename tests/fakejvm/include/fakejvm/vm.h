// A JNI environment for tests where no Java virtual machine runs: the JavaVM, a JNIEnv per thread,
// classes defined in C++, and the checks that -Xcheck:jni makes, recorded as violations.
#pragma once

#include <jni.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakejvm/class_builder.h"
#include "fakejvm/object.h"
#include "fakejvm/value.h"

namespace fakejvm {

namespace detail {
struct State;
}

// Kinds of allocation that a test can make fail with OutOfMemoryError.
enum class Alloc {
  Object,          // NewObject, NewObjectV, NewObjectA (before the constructor runs)
  String,          // NewString, NewStringUTF
  ObjectArray,     // NewObjectArray
  ByteArray,       // NewByteArray
  StringChars,     // GetStringChars, GetStringUTFChars, GetByteArrayElements
  LocalFrame,      // PushLocalFrame, EnsureLocalCapacity (they return JNI_ENOMEM)
  GlobalRef,       // NewGlobalRef (returns null without an exception, as HotSpot does)
};

// One completed call of a Java method or constructor made through JNI (NewObject*, Call*Method*),
// logged when the method returns.
struct CallRecord {
  std::thread::id thread;
  std::string className;  // class of the receiver (for a constructor: of the new object)
  std::string method;     // "fire_eMsg_Logon", "<init>"
  std::string signature;  // "(IILjava/lang/String;)V"
  Object self;
  Args args;
  Object thrown;  // the exception the method left pending, or null
};

struct ThreadInfo {
  std::thread::id id;
  int number = 0;  // 1 for the thread that made the Vm, then in order of attachment
  std::string name;
  bool attached = false;
  std::size_t liveLocalRefs = 0;
  std::size_t peakLocalRefs = 0;
  std::size_t pushedFrames = 0;  // PushLocalFrame frames not yet popped
  Object pendingException;
  std::size_t localRefsAtDetach = 0;  // for detached threads: what DetachCurrentThread freed
};

class Vm {
 public:
  // The calling thread becomes the VM's first attached thread, "main".
  Vm();
  // Waits (up to detachTimeout) until every other thread has detached, so that a bridge's own thread
  // can finish with the VM; reports unexamined violations, unreleased string or array pins and threads
  // still attached as test failures. What such threads still use is then kept, never freed.
  ~Vm();
  Vm(const Vm&) = delete;
  Vm& operator=(const Vm&) = delete;

  JavaVM* javaVm();
  // The JNIEnv of the calling thread, which must be attached (the Vm's own thread or AttachedThread).
  JNIEnv* env();

  // Classes. superName must be defined already; built in are java/lang/Object, Class, String,
  // Throwable and the usual exceptions and errors, and java/util/Vector.
  ClassBuilder defineClass(const std::string& name, const std::string& superName = "java/lang/Object");
  bool hasClass(const std::string& name) const;
  // The java/lang/Class object of a defined class (null Object when there is none).
  Object classObject(const std::string& name) const;
  // Makes `loader` (an instance of java/lang/ClassLoader or a subclass) the loader that defined the
  // class, as Class.getClassLoader() reports it; a null Object gives it back to the bootstrap loader.
  void setClassLoader(const std::string& className, const Object& loader);

  // Objects made as Java code would make them (no JNI references, no checks, no call log entries).
  Object newObject(const std::string& className, const std::string& constructorSignature = "()V",
                   const Args& args = Args());
  Object newString(const std::u16string& units);
  Object newStringUtf8(const std::string& text);
  // A string whose GetStringLength reports `length` units without holding them, for strings too long to
  // make. Asking for its units or its UTF-8 form is a violation.
  Object newStringOfReportedLength(jsize length);
  Object newByteArray(const std::vector<jbyte>& bytes);
  Object newObjectArray(const std::string& elementClassName, const std::vector<Object>& elements);

  // JNI references of the calling thread. resolve() records a violation for a stale or foreign ref.
  Object resolve(jobject ref);
  jobject newLocalRef(const Object& object);
  jobject newGlobalRef(const Object& object);

  // Exceptions. Without a thread id: the calling thread. Taking the exception counts as the exception
  // check that -Xcheck:jni wants after a call of Java code.
  Object pendingException() const;
  Object pendingException(std::thread::id thread) const;
  Object takePendingException();
  void throwNew(const std::string& className, const std::string& message = std::string());

  // Reference counts, over all attached threads or of one.
  std::size_t liveLocalRefs() const;
  std::size_t liveLocalRefs(std::thread::id thread) const;
  std::size_t liveGlobalRefs() const;
  std::size_t liveWeakGlobalRefs() const;
  std::vector<Object> globalRefTargets() const;
  // GetStringChars, GetStringUTFChars, GetByteArrayElements results not yet released.
  std::size_t outstandingPins() const;

  // Every thread ever attached, in order of attachment.
  std::vector<ThreadInfo> threads() const;
  std::size_t attachedThreadCount() const;

  // Checks that failed, as text: "GetMethodID: JNI call made with exception pending ... (thread main)".
  std::vector<std::string> violations() const;
  // Returns the violations recorded so far and forgets them (for tests that provoke them on purpose).
  std::vector<std::string> takeViolations();

  std::vector<CallRecord> calls() const;
  std::vector<CallRecord> callsTo(const std::string& method) const;
  void clearCalls();
  // Off for long runs (benchmarks), where the log would only grow.
  void setCallLogging(bool on);

  // The next `count` allocations of `kind`, after `after` that succeed, fail with OutOfMemoryError.
  void failAllocations(Alloc kind, int count, int after = 0);

  // How long the destructor waits for other threads to detach (10 s unless set).
  void setDetachTimeout(std::chrono::milliseconds timeout);

  // Waits until pred() holds, re-testing it whenever the VM's state changes (a JNI call, an attach,
  // a detach). The predicate runs without the VM's lock; it may use this Vm.
  bool waitFor(const std::function<bool()>& pred,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

  detail::State& state() { return *state_; }
  const detail::State& state() const { return *state_; }

 private:
  std::unique_ptr<detail::State> state_;
};

}  // namespace fakejvm
