// The process-wide state of the bridge that is read without a lock: what the event path checks, and
// what the loader and the JVM handed over. A session's own state (its thread, window, ready event,
// generation and owner) lives in its EventSession (event_session.h); which session is open, and every
// change of it, is under the lifecycle lock (session_lifecycle.h).
#ifndef LUMAPIJ_BRIDGE_STATE_H
#define LUMAPIJ_BRIDGE_STATE_H

#include <jni.h>
#include <windows.h>

#include <atomic>
#include <stdint.h>

// A session is known by its generation, a number that no other session of the process had, so that a
// thread still ending can never take a newer session's state for its own.
typedef uint32_t SessionGeneration;

struct BridgeState {
  // Generation of the open session, 0 while closed: what a dispatch checks before it calls Java.
  // Written only under the lifecycle lock: from just before the service's eOpenApi (cleared again if
  // it refuses) until the session is closed.
  std::atomic<SessionGeneration> openGeneration{0};
  std::atomic<HINSTANCE> moduleInstance{nullptr};
  std::atomic<JavaVM*> javaVm{nullptr};
};

BridgeState& Bridge();

#endif  // LUMAPIJ_BRIDGE_STATE_H
