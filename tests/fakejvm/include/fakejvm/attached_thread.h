// Attaches the calling thread to the fake virtual machine for the life of a scope.
#pragma once

#include <jni.h>

#include <string>

namespace fakejvm {

class Vm;

// Attaches through the JavaVM's AttachCurrentThread, as a Java caller thread other than the Vm's own
// would be, and detaches in the destructor.
class AttachedThread {
 public:
  explicit AttachedThread(Vm& vm, const std::string& name = std::string());
  ~AttachedThread();
  AttachedThread(const AttachedThread&) = delete;
  AttachedThread& operator=(const AttachedThread&) = delete;

  JNIEnv* env() const { return env_; }

 private:
  JavaVM* javaVm_;
  JNIEnv* env_ = nullptr;
};

}  // namespace fakejvm
