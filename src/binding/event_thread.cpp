// The session's event thread: attached to the virtual machine, owner of the hidden event window, and the
// only thread that runs the window procedure and so every Java callback.
#include "../events/event_window.h"
#include "../service/service_api.h"
#include "event_session.h"
#include "session_owner.h"

#include <memory>

namespace {

thread_local EventSession* currentSession = nullptr;

// The service hands over each record once: whatever is still queued when the loop ends goes back to it.
void HandBack(const MSG& message) {
  if (message.message == EVENT_MESSAGE && message.lParam != 0) {
    eFreeEventMemory(reinterpret_cast<void*>(message.lParam));
  }
}

void HandBackQueued() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) HandBack(message);
}

void RunMessageLoop(SessionGeneration generation) {
  BridgeState& bridge = Bridge();
  MSG message;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) return;
    if (bridge.loopRunning.load(std::memory_order_acquire) != generation) {
      HandBack(message);  // taken after the close: never dispatched
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Closes the service session if it is still this thread's to close, and then lets a waiting eOpenApi go
// on; a close by eCloseApi, or a newer session opened meanwhile, leaves nothing to do.
void CloseIfStillOpen(const EventSession& session) {
  if (session.eventEnv == nullptr || !MarkSessionClosed(session.eventEnv, session.generation)) return;
  eCloseApi();
  if (session.closed != nullptr) SetEvent(session.closed);
}

// Thread dumps and logs show the thread by this name.
char kThreadName[] = "lumapij-events";

JNIEnv* Attach(const EventSession& session) {
  JavaVMAttachArgs arguments;
  arguments.version = JNI_VERSION_1_2;
  arguments.name = kThreadName;
  arguments.group = nullptr;
  JNIEnv* env = nullptr;
  void** out = reinterpret_cast<void**>(&env);
  const jint attached = session.daemon ? session.javaVm->AttachCurrentThreadAsDaemon(out, &arguments)
                                       : session.javaVm->AttachCurrentThread(out, &arguments);
  return attached == JNI_OK ? env : nullptr;
}

}  // namespace

EventSession* CurrentEventSession() { return currentSession; }

unsigned WINAPI EventThreadMain(void* argument) {
  std::unique_ptr<EventSession> session(static_cast<EventSession*>(argument));
  BridgeState& bridge = Bridge();
  bridge.loopRunning.store(session->generation, std::memory_order_release);
  bridge.eventThreadId.store(GetCurrentThreadId(), std::memory_order_release);

  if (session->javaVm != nullptr) session->eventEnv = Attach(*session);
  currentSession = session.get();

  const HWND window = CreateEventWindow(bridge.moduleInstance.load());
  bridge.eventWindow.store(window, std::memory_order_release);

  // Report to the waiting eOpenApi; after SetEvent the start record is no longer ours to touch.
  session->start->window = window;
  session->start->attached = session->eventEnv != nullptr;
  session->start = nullptr;
  SetEvent(session->readyEvent);

  if (window != nullptr && session->eventEnv != nullptr) RunMessageLoop(session->generation);

  CloseIfStillOpen(*session);
  currentSession = nullptr;
  // The reference goes with the thread that used it; if the thread never attached, eOpenApi deletes it.
  if (session->eventEnv != nullptr) {
    if (session->apiObject != nullptr) session->eventEnv->DeleteGlobalRef(session->apiObject);
    session->javaVm->DetachCurrentThread();
  }
  // Hand back what is still queued and destroy the window right after, so that later posts of the
  // service fail (and it keeps those records) instead of landing in a queue that dies with this thread.
  // Destroying the window discards its queued messages, so nothing may come between the two.
  HandBackQueued();
  if (window != nullptr) DestroyWindow(window);
  DWORD self = GetCurrentThreadId();
  bridge.eventThreadId.compare_exchange_strong(self, 0, std::memory_order_acq_rel);
  return 0;
}
