// What one session owns. The record is made by eOpenApi, handed to the thread it starts, and from then
// on owned and finally freed by that thread; another thread touches it only under the lifecycle lock
// while it is the open session (to compare its owner, to tell its thread to end), so a close always
// acts on its own session and never on the next one, and a dispatch always finishes with the JNIEnv and
// the object it started with.
#ifndef LUMAPIJ_EVENT_SESSION_H
#define LUMAPIJ_EVENT_SESSION_H

#include <jni.h>
#include <windows.h>

#include <atomic>

#include "bridge_state.h"

// Filled by the starting thread for the eOpenApi that waits for it; valid only until the ready event is
// signalled.
struct EventThreadStart {
  HWND window = nullptr;
  bool attached = false;
};

struct EventSession {
  SessionGeneration generation = 0;
  JavaVM* javaVm = nullptr;
  // Global reference to the eWirelessAPI object that opened the session, its owner: deleted by the
  // thread once the session is no longer open (by eOpenApi when the thread never attached).
  jobject apiObject = nullptr;
  JNIEnv* eventEnv = nullptr;   // this thread's, set once attached
  HMODULE module = nullptr;     // the thread's own reference to this library, let go as its last act
  HANDLE readyEvent = nullptr;  // owned by eOpenApi
  bool daemon = false;          // attach as a daemon thread, which does not keep the JVM alive
  EventThreadStart* start = nullptr;
  DWORD threadId = 0;           // set by the thread before it reports ready
  // Set once the session is closed and its service session with it; the loop then ends, handing back
  // what it takes instead of dispatching it.
  std::atomic<bool> closed{false};
};

// Entry of the event thread; takes ownership of the EventSession it is given, and ends with
// FreeLibraryAndExitThread of the session's module reference (none: it only ends).
unsigned WINAPI EventThreadMain(void* session);

// The session whose thread is the calling one, or null on any other thread.
EventSession* CurrentEventSession();

#endif  // LUMAPIJ_EVENT_SESSION_H
