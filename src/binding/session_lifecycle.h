// The transitions of the process's session: eOpenApi, eCloseApi, closeOwnSession, and an event thread
// whose loop ended by itself closing its session. They are serialised by one lock, an SRWLOCK made
// with SRWLOCK_INIT (no constructor at load, nothing to destroy at unload). While it is held nothing
// waits for anything but a new event thread's readiness and the service's eOpenApi and eCloseApi:
// never for an old thread nor for a Java callback, which may itself be waiting for a lock that the
// caller holds. The event path never takes it.
#ifndef LUMAPIJ_SESSION_LIFECYCLE_H
#define LUMAPIJ_SESSION_LIFECYCLE_H

#include "bridge_state.h"

struct EventSession;

// Holds the lifecycle lock for its scope. The functions below take it as proof that it is held.
class LifecycleLock {
 public:
  LifecycleLock();
  ~LifecycleLock();
  LifecycleLock(const LifecycleLock&) = delete;
  LifecycleLock& operator=(const LifecycleLock&) = delete;
};

// The open session, or null. Alive while it is open: its thread lets go of it only under the lock,
// after it is no longer open.
EventSession* OpenEventSession(const LifecycleLock&);

// A generation that no session of the process had.
SessionGeneration NextGeneration(const LifecycleLock&);

// The events of `generation` reach Java from now on, before the service has answered eOpenApi: a
// service may post its first events while it opens. 0: none do (the service refused).
void PublishOpenGeneration(const LifecycleLock&, SessionGeneration generation);

// `session` is open from now on; its events reach Java.
void MarkSessionOpen(const LifecycleLock&, EventSession* session);

// Ends the open session's time as the open one: no event reaches Java from now on. Returns it (to be
// closed with the service and its thread told to end), or null when none was open.
EventSession* TakeOpenSession(const LifecycleLock&);

#endif  // LUMAPIJ_SESSION_LIFECYCLE_H
