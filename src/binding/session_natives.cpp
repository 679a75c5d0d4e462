// eOpenApi and eCloseApi: the session with the service library and its event thread.
#include <jni.h>
#include <process.h>
#include <windows.h>

#include <new>

#include "../service/service_api.h"
#include "bridge_state.h"
#include "event_session.h"
#include "jni_helpers.h"
#include "scoped_jni.h"
#include "session_owner.h"

namespace {

// Waits until the previous session's service session is closed, which an event thread whose loop ended
// by itself does on its way out. Never for a Java callback: a closed session's thread may still be
// running one (blocked, say, on a lock that this caller holds) while the new session starts.
void WaitForPreviousClose(BridgeState& bridge) {
  const HANDLE previous = bridge.sessionClosed.exchange(nullptr, std::memory_order_acq_rel);
  if (previous == nullptr) return;
  WaitForSingleObject(previous, INFINITE);
  CloseHandle(previous);
}

void EndStartedThread(HANDLE thread, DWORD threadId) {
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// The system property lumapij.eventThread.daemon, read as Boolean.getBoolean reads it: true lets the
// JVM exit while a session is open. Any failure to read it leaves the thread an ordinary one.
bool DaemonThreadRequested(JNIEnv* env) {
  const ScopedLocalRef<jclass> booleanClass(env, env->FindClass("java/lang/Boolean"));
  if (!booleanClass) {
    env->ExceptionClear();
    return false;
  }
  const jmethodID getBoolean = env->GetStaticMethodID(booleanClass.get(), "getBoolean", "(Ljava/lang/String;)Z");
  if (getBoolean == nullptr) {
    env->ExceptionClear();
    return false;
  }
  const ScopedLocalRef<jstring> name(env, env->NewStringUTF("lumapij.eventThread.daemon"));
  if (!name) {
    env->ExceptionClear();
    return false;
  }
  const jboolean daemon = env->CallStaticBooleanMethod(booleanClass.get(), getBoolean, name.get());
  if (env->ExceptionCheck()) {  // a security manager that forbids reading properties
    env->ExceptionClear();
    return false;
  }
  return daemon == JNI_TRUE;
}

// Starts the event thread for `session` and waits until it has attached and made its window. Returns 0
// and the thread's handle and id, or the bridge status of what failed (the thread is then ended and the
// session record freed by it).
int StartEventThread(BridgeState& bridge, EventSession* session, JNIEnv* env, HANDLE* startedThread,
                     DWORD* startedId) {
  const jobject apiObject = session->apiObject;
  const HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (ready == nullptr) {
    env->DeleteGlobalRef(apiObject);
    delete session;
    return BRIDGE_STATUS_READY_EVENT_FAILED;
  }
  bridge.readyEvent.store(ready, std::memory_order_release);
  EventThreadStart start;
  session->readyEvent = ready;
  session->start = &start;

  unsigned threadId = 0;
  const HANDLE thread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EventThreadMain, session, 0, &threadId));
  if (thread == nullptr) {
    bridge.readyEvent.store(nullptr, std::memory_order_release);
    CloseHandle(ready);
    env->DeleteGlobalRef(apiObject);
    delete session;  // never reached a thread
    return BRIDGE_STATUS_THREAD_FAILED;
  }
  WaitForSingleObject(ready, INFINITE);
  if (HANDLE stillReady = bridge.readyEvent.exchange(nullptr, std::memory_order_acq_rel)) CloseHandle(stillReady);

  if (start.window == nullptr || !start.attached) {
    EndStartedThread(thread, threadId);
    if (!start.attached) env->DeleteGlobalRef(apiObject);  // a thread that never attached could not
    return BRIDGE_STATUS_WINDOW_FAILED;
  }
  *startedThread = thread;
  *startedId = threadId;
  return 0;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi(JNIEnv* env, jobject self) {
  BridgeState& bridge = Bridge();
  switch (CheckOpenSession(env, self)) {
    case OpenSession::Same: return 0;  // the open session stays as it is
    case OpenSession::Other: return BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT;
    case OpenSession::None: break;
  }

  WaitForPreviousClose(bridge);

  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return BRIDGE_STATUS_WINDOW_FAILED;  // nothing to attach to
  bridge.javaVm.store(vm, std::memory_order_release);
  const bool daemon = DaemonThreadRequested(env);

  const HANDLE closed = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // manual reset: waited for once
  if (closed == nullptr) return BRIDGE_STATUS_READY_EVENT_FAILED;
  const jweak owner = env->NewWeakGlobalRef(self);
  if (owner == nullptr) {  // OutOfMemoryError pending
    CloseHandle(closed);
    return BRIDGE_STATUS_NO_MEMORY;
  }
  const jobject apiObject = env->NewGlobalRef(self);
  EventSession* session = apiObject != nullptr ? new (std::nothrow) EventSession() : nullptr;
  if (session == nullptr) {
    if (apiObject != nullptr) env->DeleteGlobalRef(apiObject);
    if (!env->ExceptionCheck()) ThrowJava(env, "java/lang/OutOfMemoryError", "no room for the session");
    env->DeleteWeakGlobalRef(owner);
    CloseHandle(closed);
    return BRIDGE_STATUS_NO_MEMORY;
  }
  session->generation = bridge.lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
  session->javaVm = vm;
  session->apiObject = apiObject;
  session->daemon = daemon;
  session->closed = closed;
  const SessionGeneration generation = session->generation;
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  // From here on the thread owns the session record.
  const int started = StartEventThread(bridge, session, env, &thread, &threadId);
  if (started != 0) {
    env->DeleteWeakGlobalRef(owner);
    CloseHandle(closed);
    return started;
  }

  int openValue = OPEN_API_VALUE;
  const int status = eOpenApi(bridge.eventWindow.load(std::memory_order_acquire), &openValue);
  if (status != STATUS_SUCCESS) {
    // Refused: end the new thread, which ran no callback (the session never counted as open), and stay
    // closed, so that a later eOpenApi tries again.
    EndStartedThread(thread, threadId);
    env->DeleteWeakGlobalRef(owner);
    CloseHandle(closed);
    return status;
  }
  CloseHandle(thread);  // nothing waits for the thread to end
  bridge.sessionClosed.store(closed, std::memory_order_release);
  MarkSessionOpen(env, generation, owner);
  return 0;
}

namespace {

// Ends the session `generation`, which the caller has just marked closed.
int CloseMarkedSession(SessionGeneration generation) {
  BridgeState& bridge = Bridge();
  // The service first: once its eCloseApi has returned it posts no more, so whatever it posted is queued
  // ahead of the quit message, and the event thread, which ends only after one of the two steps below,
  // finds every record still queued and hands it back. Ended earlier, it could miss a record posted
  // after its last look at the queue.
  const int status = eCloseApi();
  if (HANDLE closed = bridge.sessionClosed.load(std::memory_order_acquire)) SetEvent(closed);
  SessionGeneration running = generation;
  bridge.loopRunning.compare_exchange_strong(running, 0, std::memory_order_acq_rel);

  // Never waits: this may run on the event thread itself, inside a callback.
  if (const DWORD threadId = bridge.eventThreadId.load(std::memory_order_acquire)) {
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  }
  if (HANDLE ready = bridge.readyEvent.exchange(nullptr, std::memory_order_acq_rel)) CloseHandle(ready);
  return status;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi(JNIEnv* env, jobject) {
  // Whoever clears the open generation closes the service session, so it is closed once.
  const SessionGeneration generation = MarkOpenSessionClosed(env);
  return generation != 0 ? CloseMarkedSession(generation) : 0;
}

// close(): only this object's own session; another object's stays open.
extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_closeOwnSession(JNIEnv* env, jobject self) {
  const SessionGeneration generation = MarkOwnSessionClosed(env, self);
  return generation != 0 ? CloseMarkedSession(generation) : 0;
}
