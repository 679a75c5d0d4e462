// What one session's event thread owns. The record is made by eOpenApi, handed to the thread it starts,
// and from then on used and finally freed by that thread alone; a close on another thread never touches
// it, so a dispatch always finishes with the JNIEnv and the object it started with.
#ifndef LUMAPIJ_EVENT_SESSION_H
#define LUMAPIJ_EVENT_SESSION_H

#include <jni.h>
#include <windows.h>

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
  jobject apiObject = nullptr;  // global reference, deleted by the thread before it detaches
  JNIEnv* eventEnv = nullptr;   // this thread's, set once attached
  HANDLE readyEvent = nullptr;  // owned by eOpenApi
  HANDLE closed = nullptr;      // owned by eOpenApi; signalled when this thread closes the service session
  bool daemon = false;          // attach as a daemon thread, which does not keep the JVM alive
  EventThreadStart* start = nullptr;
};

// Entry of the event thread; takes ownership of the EventSession it is given.
unsigned WINAPI EventThreadMain(void* session);

// The session whose thread is the calling one, or null on any other thread.
EventSession* CurrentEventSession();

#endif  // LUMAPIJ_EVENT_SESSION_H
