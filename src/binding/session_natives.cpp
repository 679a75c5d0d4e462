// eOpenApi and eCloseApi: the session with the service library and its event thread.
#include <jni.h>
#include <process.h>
#include <windows.h>

#include "../service/service_api.h"
#include "bridge_state.h"
#include "event_session.h"

namespace {

// Waits for the previous session's event thread to end, so that its closing steps never overlap the new
// session; not when the caller is that thread (a callback that closed and now reopens).
void WaitForPreviousThread(BridgeState& bridge) {
  const HANDLE previous = bridge.eventThread.exchange(nullptr, std::memory_order_acq_rel);
  if (previous == nullptr) return;
  if (bridge.eventThreadHandleId.load(std::memory_order_acquire) != GetCurrentThreadId()) {
    WaitForSingleObject(previous, INFINITE);
  }
  CloseHandle(previous);
}

void EndStartedThread(HANDLE thread, DWORD threadId) {
  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

// Starts the event thread for `session` and waits until it has attached and made its window. Returns 0,
// or the bridge status of what failed (the thread is then ended and the session record freed by it).
int StartEventThread(BridgeState& bridge, EventSession* session, JNIEnv* env) {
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
  bridge.eventThreadHandleId.store(threadId, std::memory_order_release);
  bridge.eventThread.store(thread, std::memory_order_release);
  return 0;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi(JNIEnv* env, jobject self) {
  BridgeState& bridge = Bridge();
  if (bridge.apiOpen.load(std::memory_order_acquire) != 0) return 0;  // the open session stays as it is

  WaitForPreviousThread(bridge);

  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return BRIDGE_STATUS_WINDOW_FAILED;  // nothing to attach to
  bridge.javaVm.store(vm, std::memory_order_release);
  const jobject apiObject = env->NewGlobalRef(self);
  if (apiObject == nullptr) return BRIDGE_STATUS_NO_MEMORY;  // OutOfMemoryError pending

  EventSession* session = new EventSession();
  session->generation = bridge.lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1;
  session->javaVm = vm;
  session->apiObject = apiObject;
  const SessionGeneration generation = session->generation;
  const int started = StartEventThread(bridge, session, env);  // from here on the thread owns the session
  if (started != 0) return started;

  int openValue = OPEN_API_VALUE;
  const int status = eOpenApi(bridge.eventWindow.load(std::memory_order_acquire), &openValue);
  if (status != STATUS_SUCCESS) {
    // Refused: end the new thread and stay closed, so that a later eOpenApi tries again.
    const HANDLE thread = bridge.eventThread.exchange(nullptr, std::memory_order_acq_rel);
    EndStartedThread(thread, bridge.eventThreadHandleId.load(std::memory_order_acquire));
    return status;
  }
  bridge.apiOpen.store(generation, std::memory_order_release);
  return 0;
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi(JNIEnv*, jobject) {
  BridgeState& bridge = Bridge();
  // Whoever clears the open generation closes the service session, so it is closed once.
  const SessionGeneration generation = bridge.apiOpen.exchange(0, std::memory_order_acq_rel);
  if (generation == 0) return 0;
  // The service first: once its eCloseApi has returned it posts no more, so whatever it posted is queued
  // ahead of the quit message, and the event thread, which ends only after one of the two steps below,
  // finds every record still queued and hands it back. Ended earlier, it could miss a record posted
  // after its last look at the queue.
  const int status = eCloseApi();
  SessionGeneration running = generation;
  bridge.loopRunning.compare_exchange_strong(running, 0, std::memory_order_acq_rel);

  // Never waits: this may run on the event thread itself, inside a callback.
  if (const DWORD threadId = bridge.eventThreadId.load(std::memory_order_acquire)) {
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  }
  if (HANDLE ready = bridge.readyEvent.exchange(nullptr, std::memory_order_acq_rel)) CloseHandle(ready);
  return status;
}
