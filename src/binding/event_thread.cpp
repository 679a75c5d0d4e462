// The session's event thread: attached to the virtual machine, owner of the hidden event window, and the
// only thread that runs the window procedure and so every Java callback.
#include <memory>

#include "../events/event_window.h"
#include "../service/service_api.h"
#include "../trace/trace_client.h"
#include "event_session.h"
#include "session_lifecycle.h"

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

void RunMessageLoop(const EventSession& session) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) return;
    if (session.closed.load(std::memory_order_acquire)) {
      HandBack(message);  // taken after the close: never dispatched
      return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A loop that ended by itself (a foreign WM_QUIT, a failing GetMessageA) closes its session, if it is
// still the open one; a close by eCloseApi, or a refused open, leaves nothing to do. Always under the
// lock, also when there is nothing to close: from then on no other thread can reach this session, so
// the thread may free it.
void CloseIfStillOpen(EventSession& session) {
  const LifecycleLock lock;
  if (OpenEventSession(lock) != &session) return;
  TakeOpenSession(lock);
  eCloseApi();
  session.closed.store(true, std::memory_order_release);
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

// The whole life of the thread but its very end; returns the module reference to let go of. Everything
// it made is gone when it returns, since nothing of this library runs on the thread afterwards.
HMODULE RunSession(EventSession* argument) {
  std::unique_ptr<EventSession> session(argument);
  const HMODULE module = session->module;
  HoldProcessTraceClient();  // a dispatch may trace until this thread ends, JNI_OnUnload or not
  session->threadId = GetCurrentThreadId();

  if (session->javaVm != nullptr) session->eventEnv = Attach(*session);
  currentSession = session.get();

  const HINSTANCE instance = Bridge().moduleInstance.load();
  const HWND window = CreateEventWindow(instance);

  // Report to the waiting eOpenApi; after SetEvent the start record is no longer ours to touch.
  session->start->window = window;
  session->start->attached = session->eventEnv != nullptr;
  session->start = nullptr;
  SetEvent(session->readyEvent);

  if (window != nullptr && session->eventEnv != nullptr) RunMessageLoop(*session);

  CloseIfStillOpen(*session);
  currentSession = nullptr;
  // The reference goes with the thread that used it; if the thread never attached, eOpenApi deletes it.
  // It may be the last hold on the class loader of the API's classes: the JVM may then unload this
  // library (JNI_OnUnload, FreeLibrary) while this thread still runs, which the module reference allows.
  if (session->eventEnv != nullptr) {
    if (session->apiObject != nullptr) session->eventEnv->DeleteGlobalRef(session->apiObject);
    session->javaVm->DetachCurrentThread();
  }
  // Hand back what is still queued and destroy the window right after, so that later posts of the
  // service fail (and it keeps those records) instead of landing in a queue that dies with this thread.
  // Destroying the window discards its queued messages, so nothing may come between the two. The
  // service session is closed by now (by the closer under the lock taken above, or here), so nothing
  // more arrives.
  HandBackQueued();
  DestroyEventWindow(window, instance);
  session.reset();
  ReleaseProcessTraceClient();
  return module;
}

}  // namespace

EventSession* CurrentEventSession() { return currentSession; }

unsigned WINAPI EventThreadMain(void* session) {
  const HMODULE module = RunSession(static_cast<EventSession*>(session));
  // The last act: lets go of the library without returning into it, so an unload that waited for this
  // reference can never unmap code this thread still runs.
  if (module != nullptr) FreeLibraryAndExitThread(module, 0);
  return 0;
}
