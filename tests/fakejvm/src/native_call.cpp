#include "fakejvm/native_call.h"

#include "fakejvm/vm.h"
#include "misuse.h"
#include "state.h"

namespace fakejvm {

NativeCall::NativeCall(Vm& vm) : vm_(vm) {
  detail::State& st = vm_.state();
  std::lock_guard<std::mutex> lock(st.mu);
  thread_ = st.current();
  if (!thread_) {
    detail::reportMisuse("NativeCall on a thread that is not attached to the VM");
    return;
  }
  detail::Frame frame;
  frame.nativeBoundary = true;
  thread_->frames.push_back(std::move(frame));
  frameIndex_ = thread_->frames.size() - 1;
  thread_->checkDueFrom.clear();
  env_ = &thread_->slot.env;
}

NativeCall::~NativeCall() {
  if (!thread_) return;
  detail::State& st = vm_.state();
  std::lock_guard<std::mutex> lock(st.mu);
  if (!thread_->attached || thread_->frames.size() <= frameIndex_) return;
  const std::size_t unpopped = thread_->frames.size() - frameIndex_ - 1;
  if (unpopped) {
    st.violation(thread_, "native method returned with " + std::to_string(unpopped) +
                              " local frame(s) pushed and not popped");
  }
  while (thread_->frames.size() > frameIndex_) {
    st.freeFrame(*thread_, thread_->frames.size() - 1, detail::DeadReason::NativeReturned);
    thread_->frames.pop_back();
  }
  thread_->checkDueFrom.clear();  // back in Java, which looks at exceptions itself
  st.changedState();
}

jobject NativeCall::argument(const Object& object) {
  if (!thread_) return nullptr;
  detail::State& st = vm_.state();
  std::lock_guard<std::mutex> lock(st.mu);
  // Arguments do not count against the native's own allowance of local references.
  ++thread_->frames[frameIndex_].capacity;
  return st.newLocalIn(*thread_, frameIndex_, object.impl());
}

jstring NativeCall::string(const std::u16string& units) { return ref<jstring>(vm_.newString(units)); }

}  // namespace fakejvm
