// eOpenApi, eCloseApi and closeOwnSession: the session with the service library and its event thread.
#include <jni.h>
#include <process.h>
#include <windows.h>

#include <new>

#include "../service/service_api.h"
#include "bridge_state.h"
#include "event_session.h"
#include "jni_helpers.h"
#include "lost_session.h"
#include "scoped_jni.h"
#include "session_lifecycle.h"

namespace {

// A started event thread: its handle and id, and the window it made.
struct StartedThread {
  HANDLE handle = nullptr;
  DWORD id = 0;
  HWND window = nullptr;
};

// Tells a new thread that never served an open session (a refused open, a failed start) to end, once
// the lifecycle lock is let go, and never waits for it: it may be inside a callback of what the service
// posted while it opened, which may wait for a lock that the opener holds. The thread owns its record,
// hands back what is still queued and holds its own reference to this library until its last act
// (FreeLibraryAndExitThread), so nothing needs it to be gone.
void LetStartedThreadEnd(const StartedThread& thread) {
  PostThreadMessageA(thread.id, WM_QUIT, 0, 0);
  CloseHandle(thread.handle);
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

// A reference to this library for the event thread, which keeps it loaded until the thread's last act.
HMODULE TakeModuleReference() {
  HMODULE module = nullptr;
  const LPCWSTR inside = reinterpret_cast<LPCWSTR>(reinterpret_cast<uintptr_t>(&EventThreadMain));
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inside, &module) ? module : nullptr;
}

// Frees what eOpenApi made for a session whose thread never started.
int Abandon(JNIEnv* env, EventSession* session, int status) {
  env->DeleteGlobalRef(session->apiObject);
  if (session->module != nullptr) FreeLibrary(session->module);
  delete session;
  return status;
}

// Starts the event thread for `session` and waits until it has attached and made its window. Returns 0
// with the thread in `started`, or the bridge status of what failed. From the start of the thread on,
// the thread owns the session record; a thread that started but cannot serve is left in `started` for
// the caller to end once the lock is let go.
int StartEventThread(EventSession* session, JNIEnv* env, StartedThread* started) {
  const HANDLE ready = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (ready == nullptr) return Abandon(env, session, BRIDGE_STATUS_READY_EVENT_FAILED);
  EventThreadStart start;
  session->readyEvent = ready;
  session->start = &start;
  const jobject apiObject = session->apiObject;

  unsigned threadId = 0;
  const HANDLE thread =
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EventThreadMain, session, 0, &threadId));
  if (thread == nullptr) {
    CloseHandle(ready);
    return Abandon(env, session, BRIDGE_STATUS_THREAD_FAILED);
  }
  // This session's own ready event, which no other thread waits for or signals.
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
  started->handle = thread;
  started->id = threadId;
  started->window = start.window;
  if (start.window == nullptr || !start.attached) {
    if (!start.attached) env->DeleteGlobalRef(apiObject);  // a thread that never attached could not
    return BRIDGE_STATUS_WINDOW_FAILED;
  }
  return 0;
}

// eOpenApi's work under the lifecycle lock: the -8 check and the marking as open are one step, so two
// objects' opens never both succeed and the service is never opened twice.
jint OpenUnderLock(JNIEnv* env, jobject self, JavaVM* vm, bool daemon, StartedThread* toEnd) {
  const LifecycleLock lock;
  if (const EventSession* open = OpenEventSession(lock)) {
    // A session the service lost by itself is over for every object until eCloseApi, as every request
    // says; otherwise the open session stays as it is and another object hears that its open did not
    // happen.
    if (ServiceLostSession()) return BRIDGE_STATUS_SERVICE_HOST_ENDED;
    return env->IsSameObject(self, open->apiObject) ? 0 : BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT;
  }
  Bridge().javaVm.store(vm, std::memory_order_release);

  const jobject apiObject = env->NewGlobalRef(self);
  EventSession* session = apiObject != nullptr ? new (std::nothrow) EventSession() : nullptr;
  if (session == nullptr) {
    if (apiObject != nullptr) env->DeleteGlobalRef(apiObject);
    if (!env->ExceptionCheck()) ThrowJava(env, "java/lang/OutOfMemoryError", "no room for the session");
    return BRIDGE_STATUS_NO_MEMORY;
  }
  session->generation = NextGeneration(lock);
  session->javaVm = vm;
  session->apiObject = apiObject;
  session->daemon = daemon;
  session->module = TakeModuleReference();
  if (session->module == nullptr) return Abandon(env, session, BRIDGE_STATUS_THREAD_FAILED);

  StartedThread started;
  const int startStatus = StartEventThread(session, env, &started);
  if (startStatus != 0) {
    *toEnd = started;
    return startStatus;
  }
  // What the service posts while it opens (the simulated service announces its adapters) reaches Java.
  // The thread cannot have let go of the record before the lock is let go: on its way out it needs it.
  PublishOpenGeneration(lock, session->generation);
  int openValue = OPEN_API_VALUE;
  const int status = eOpenApi(started.window, &openValue);
  if (status != STATUS_SUCCESS) {
    // Refused: the new thread is ended and the bridge stays closed, so that a later eOpenApi tries
    // again. (A service that refuses posts nothing, so no callback has run.)
    PublishOpenGeneration(lock, 0);
    *toEnd = started;
    return status;
  }
  CloseHandle(started.handle);  // nothing waits for the thread to end
  MarkSessionOpen(lock, session);
  return 0;
}

// Ends the open session, or only when `onlyFor` opened it if that is given. Never waits: this may run on
// the event thread itself, inside a callback.
int CloseSession(JNIEnv* env, jobject onlyFor) {
  const LifecycleLock lock;
  EventSession* const open = OpenEventSession(lock);
  if (open == nullptr) return 0;
  if (onlyFor != nullptr && !env->IsSameObject(onlyFor, open->apiObject)) return 0;  // another's session
  TakeOpenSession(lock);
  // The service first: once its eCloseApi has returned it posts no more, so whatever it posted is queued
  // ahead of the quit message, and the event thread, which ends only after one of the two steps below,
  // finds every record still queued and hands it back. Meanwhile the thread goes on taking messages
  // (and so answers whatever the service sends its window while it closes), dispatching none to Java.
  const int status = eCloseApi();
  open->closed.store(true, std::memory_order_release);
  // This session's own thread: the next session, if one opens right after, has another.
  PostThreadMessageA(open->threadId, WM_QUIT, 0, 0);
  return status;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eOpenApi(JNIEnv* env, jobject self) {
  JavaVM* vm = nullptr;
  if (env->GetJavaVM(&vm) != JNI_OK || vm == nullptr) return BRIDGE_STATUS_WINDOW_FAILED;  // nothing to attach to
  // Read before the lock is taken: it calls into Java, which nothing under the lock may wait for.
  const bool daemon = DaemonThreadRequested(env);
  StartedThread toEnd;
  const jint status = OpenUnderLock(env, self, vm, daemon, &toEnd);
  if (toEnd.handle != nullptr) LetStartedThreadEnd(toEnd);
  return status;
}

extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_eCloseApi(JNIEnv* env, jobject) {
  return CloseSession(env, nullptr);
}

// close(): only this object's own session; nothing when another object's session is open, or none.
extern "C" JNIEXPORT jint JNICALL Java_com_Korvex_Airvane_API_eWirelessAPI_closeOwnSession(JNIEnv* env, jobject self) {
  return self != nullptr ? CloseSession(env, self) : 0;
}
