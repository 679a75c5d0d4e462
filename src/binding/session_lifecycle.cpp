#include "session_lifecycle.h"

#include <windows.h>

#include "event_session.h"

namespace {

// Zero-filled before any code of the library runs; nothing constructs or destroys them.
SRWLOCK lifecycleLock = SRWLOCK_INIT;
EventSession* openSession = nullptr;   // under lifecycleLock
SessionGeneration lastGeneration = 0;  // under lifecycleLock

}  // namespace

LifecycleLock::LifecycleLock() { AcquireSRWLockExclusive(&lifecycleLock); }
LifecycleLock::~LifecycleLock() { ReleaseSRWLockExclusive(&lifecycleLock); }

EventSession* OpenEventSession(const LifecycleLock&) { return openSession; }

SessionGeneration NextGeneration(const LifecycleLock&) {
  if (++lastGeneration == 0) ++lastGeneration;  // 0 means "none"
  return lastGeneration;
}

void PublishOpenGeneration(const LifecycleLock&, SessionGeneration generation) {
  Bridge().openGeneration.store(generation, std::memory_order_release);
}

void MarkSessionOpen(const LifecycleLock&, EventSession* session) {
  openSession = session;
  Bridge().openGeneration.store(session->generation, std::memory_order_release);
}

EventSession* TakeOpenSession(const LifecycleLock&) {
  EventSession* const session = openSession;
  openSession = nullptr;
  Bridge().openGeneration.store(0, std::memory_order_release);
  return session;
}
