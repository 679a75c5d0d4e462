#include "state.h"

#include "builtins.h"
#include "jni_tables.h"

namespace fakejvm::detail {

State::State(Vm* vmOwner) : owner(vmOwner), nextRef(0x10000) {
  vmSlot.vm.functions = invokeInterface();
  vmSlot.magic = kVmMagic;
  vmSlot.state = this;
  defineBuiltins(*this);
}

State::~State() {
  // Class objects and their classes hold each other; let go of both.
  for (auto& entry : classes) {
    entry.second->mirror.reset();
    entry.second->loader.reset();  // a loader's class may be one it defined
  }
  vmSlot.magic = 0;
  for (auto& thread : threads) thread->slot.magic = 0;
}

void State::changedState() {
  ++generation;
  changed.notify_all();
}

void State::violation(const ThreadState* thread, const std::string& text) {
  violations.push_back(thread ? text + " (" + thread->label() + ")" : text);
  changedState();
}

bool State::allocationFails(Alloc kind) {
  const auto it = failPlans.find(kind);
  if (it == failPlans.end()) return false;
  FailPlan& plan = it->second;
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  if (plan.count > 0) {
    --plan.count;
    return true;
  }
  return false;
}

}  // namespace fakejvm::detail
