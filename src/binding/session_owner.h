// Which eWirelessAPI object the open session belongs to, so that an eOpenApi from any other object is
// told that its open did not happen. Kept as a weak reference (it must not keep an application's
// object, and so its class loader, alive) under a lock that only eOpenApi, eCloseApi and an event
// thread closing its own session take; never on the event path.
#ifndef LUMAPIJ_SESSION_OWNER_H
#define LUMAPIJ_SESSION_OWNER_H

#include <jni.h>

#include "bridge_state.h"

enum class OpenSession { None, Same, Other };

// Whether a session is open, and if so whether `self` opened it.
OpenSession CheckOpenSession(JNIEnv* env, jobject self);

// Marks `generation` open (apiOpen) for the object of the weak reference `owner`, which it takes over.
void MarkSessionOpen(JNIEnv* env, SessionGeneration generation, jweak owner);

// Closes the session `generation` if it is still open: clears apiOpen and forgets its owner. True
// when this call closed it, and so must close the service session; false when it was not open.
bool MarkSessionClosed(JNIEnv* env, SessionGeneration generation);

// Closes the open session if `self` opened it. Its generation, or 0 when none was open or another
// object's is.
SessionGeneration MarkOwnSessionClosed(JNIEnv* env, jobject self);

// Closes whatever session is open. Its generation, or 0 when none was open.
SessionGeneration MarkOpenSessionClosed(JNIEnv* env);

#endif  // LUMAPIJ_SESSION_OWNER_H
