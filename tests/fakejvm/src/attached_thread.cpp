#include "fakejvm/attached_thread.h"

#include "fakejvm/vm.h"
#include "misuse.h"

namespace fakejvm {

AttachedThread::AttachedThread(Vm& vm, const std::string& name) : javaVm_(vm.javaVm()) {
  JavaVMAttachArgs args{JNI_VERSION_1_6, name.empty() ? nullptr : const_cast<char*>(name.c_str()), nullptr};
  void* env = nullptr;
  if (javaVm_->AttachCurrentThread(&env, &args) != JNI_OK) {
    detail::reportMisuse("AttachCurrentThread failed");
  }
  env_ = static_cast<JNIEnv*>(env);
}

AttachedThread::~AttachedThread() { javaVm_->DetachCurrentThread(); }

}  // namespace fakejvm
