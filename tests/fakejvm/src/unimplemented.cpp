// Table slots that the fake virtual machine does not implement: each records "unimplemented: <name>"
// and returns zero, with exactly the parameters jni.h gives the slot, so the stack stays balanced
// under __stdcall.
#include <cstddef>
#include <string>

#include "entry.h"
#include "jni_slots.h"
#include "jni_tables.h"
#include "misuse.h"

namespace fakejvm::detail {

namespace {

constexpr std::size_t kSlots = sizeof(JNINativeInterface_) / sizeof(void*);
const char* slotNames[kSlots];

void recordUnimplemented(JNIEnv* env, std::size_t slot) {
  auto* s = reinterpret_cast<EnvSlot*>(env);
  const std::string name = slotNames[slot];
  if (!env || s->magic != kEnvMagic) {
    reportMisuse("unimplemented: " + name + ", called with a JNIEnv that no fake VM gave out");
    return;
  }
  std::lock_guard<std::mutex> lock(s->state->mu);
  s->state->violation(s->thread, "unimplemented: " + name);
}

// One function per slot, its type deduced from the slot's member type.
template <std::size_t Slot, typename F>
struct Stub;

template <std::size_t Slot, typename R, typename... A>
struct Stub<Slot, R(JNICALL*)(JNIEnv*, A...)> {
  static R JNICALL call(JNIEnv* env, A...) {
    recordUnimplemented(env, Slot);
    return R();
  }
};

template <std::size_t Slot, typename R, typename... A>
struct Stub<Slot, R(JNICALL*)(JNIEnv*, A..., ...)> {
  static R JNICALL call(JNIEnv* env, A..., ...) {
    recordUnimplemented(env, Slot);
    return R();
  }
};

template <std::size_t Offset, typename F>
void fill(F& slot, const char* name) {
  constexpr std::size_t index = Offset / sizeof(void*);
  slotNames[index] = name;
  slot = &Stub<index, F>::call;
}

}  // namespace

void installUnimplemented(JNINativeInterface_& t) {
#define FAKEJVM_STUB(name) fill<offsetof(JNINativeInterface_, name)>(t.name, #name);
  FAKEJVM_JNI_SLOTS(FAKEJVM_STUB)
#undef FAKEJVM_STUB
}

}  // namespace fakejvm::detail
