#include "session_owner.h"

#include <mutex>

namespace {

// Constant-initialised and trivially destructible: nothing to run at load or at unload.
std::mutex ownerLock;
jweak owner = nullptr;  // of the session apiOpen names; guarded by ownerLock

bool CloseUnderLock(JNIEnv* env, SessionGeneration generation) {
  SessionGeneration expected = generation;
  if (!Bridge().apiOpen.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) return false;
  if (owner != nullptr) env->DeleteWeakGlobalRef(owner);
  owner = nullptr;
  return true;
}

}  // namespace

OpenSession CheckOpenSession(JNIEnv* env, jobject self) {
  std::lock_guard<std::mutex> lock(ownerLock);
  if (Bridge().apiOpen.load(std::memory_order_acquire) == 0) return OpenSession::None;
  return env->IsSameObject(self, owner) ? OpenSession::Same : OpenSession::Other;
}

void MarkSessionOpen(JNIEnv*, SessionGeneration generation, jweak newOwner) {
  std::lock_guard<std::mutex> lock(ownerLock);
  owner = newOwner;
  Bridge().apiOpen.store(generation, std::memory_order_release);
}

bool MarkSessionClosed(JNIEnv* env, SessionGeneration generation) {
  std::lock_guard<std::mutex> lock(ownerLock);
  return CloseUnderLock(env, generation);
}

SessionGeneration MarkOwnSessionClosed(JNIEnv* env, jobject self) {
  std::lock_guard<std::mutex> lock(ownerLock);
  const SessionGeneration generation = Bridge().apiOpen.load(std::memory_order_acquire);
  if (generation == 0 || !env->IsSameObject(self, owner)) return 0;
  return CloseUnderLock(env, generation) ? generation : 0;
}

SessionGeneration MarkOpenSessionClosed(JNIEnv* env) {
  std::lock_guard<std::mutex> lock(ownerLock);
  const SessionGeneration generation = Bridge().apiOpen.load(std::memory_order_acquire);
  return generation != 0 && CloseUnderLock(env, generation) ? generation : 0;
}
