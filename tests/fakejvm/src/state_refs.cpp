// Local and global references: handles looked up in a table on every use, never dereferenced, so a
// stale or foreign one is reported rather than followed.
#include <cstdio>

#include "state.h"

namespace fakejvm::detail {

namespace {

constexpr std::uintptr_t kRefStep = 8;

std::string hex(jobject ref) {
  char buf[2 + 2 * sizeof(void*) + 1];
  std::snprintf(buf, sizeof buf, "0x%lx", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(ref)));
  return buf;
}

const char* reasonText(DeadReason reason) {
  switch (reason) {
    case DeadReason::DeletedLocal: return "deleted with DeleteLocalRef";
    case DeadReason::FramePopped: return "its local frame was popped";
    case DeadReason::NativeReturned: return "the native method that made it has returned";
    case DeadReason::ThreadDetached: return "its thread has detached";
    case DeadReason::DeletedGlobal: return "deleted with DeleteGlobalRef";
    case DeadReason::DeletedWeakGlobal: return "deleted with DeleteWeakGlobalRef";
  }
  return "?";
}

}  // namespace

jobject State::newLocal(ThreadState& thread, const ObjPtr& obj) {
  return newLocalIn(thread, thread.frames.size() - 1, obj);
}

jobject State::newLocalIn(ThreadState& thread, std::size_t frame, const ObjPtr& obj) {
  if (!obj || thread.frames.empty()) return nullptr;
  const std::uintptr_t id = nextRef;
  nextRef += kRefStep;
  refs[id] = RefEntry{obj, RefKind::Local, &thread, frame};
  thread.frames[frame].refs.insert(id);
  const std::size_t live = thread.liveLocals();
  if (live > thread.peakLocals) thread.peakLocals = live;
  return reinterpret_cast<jobject>(id);
}

jobject State::newGlobal(const ObjPtr& obj, RefKind kind) {
  if (!obj) return nullptr;
  const std::uintptr_t id = nextRef;
  nextRef += kRefStep;
  refs[id] = RefEntry{obj, kind, nullptr, 0};
  ++(kind == RefKind::WeakGlobal ? weakGlobalCount : globalCount);
  return reinterpret_cast<jobject>(id);
}

std::string State::describeBadRef(const ThreadState& thread, jobject ref) const {
  const auto id = reinterpret_cast<std::uintptr_t>(ref);
  const auto live = refs.find(id);
  if (live != refs.end() && live->second.kind == RefKind::Local && live->second.owner != &thread) {
    return "local reference " + hex(ref) + " of " + live->second.owner->label() + " used on another thread";
  }
  const auto dead = deadRefs.find(id);
  if (dead != deadRefs.end()) return "stale reference " + hex(ref) + ": " + reasonText(dead->second.reason);
  return hex(ref) + " is not a JNI reference";
}

bool State::resolve(const ThreadState& thread, jobject ref, const std::string& fn, ObjPtr& out) {
  out.reset();
  if (!ref) return true;
  const auto it = refs.find(reinterpret_cast<std::uintptr_t>(ref));
  if (it != refs.end() && (it->second.kind != RefKind::Local || it->second.owner == &thread)) {
    out = it->second.obj;
    return true;
  }
  violation(&thread, fn + ": bad reference: " + describeBadRef(thread, ref));
  return false;
}

void State::freeFrame(ThreadState& thread, std::size_t frame, DeadReason reason) {
  for (const std::uintptr_t id : thread.frames[frame].refs) {
    refs.erase(id);
    bury(id, reason, thread.number);
  }
  thread.frames[frame].refs.clear();
}

void State::bury(std::uintptr_t id, DeadReason reason, int threadNumber) {
  deadRefs[id] = DeadRef{reason, threadNumber};
  deadOrder.push_back(id);
  if (deadOrder.size() > kRememberedDeadRefs) {
    deadRefs.erase(deadOrder.front());
    deadOrder.pop_front();
  }
}

}  // namespace fakejvm::detail
