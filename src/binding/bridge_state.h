// The process-wide state of the bridge, shared between the Java threads that open and close the session
// and the session's event thread. Every field is atomic; no lock is taken anywhere.
#ifndef LUMAPIJ_BRIDGE_STATE_H
#define LUMAPIJ_BRIDGE_STATE_H

#include <jni.h>
#include <windows.h>

#include <atomic>
#include <stdint.h>

// A session is known by its generation, a number that no other session of the process had. The flags
// that say "the session is open" and "its loop may run" hold the generation they were set for (0 for
// none), so that a thread still ending can never clear or use the state of a newer session.
typedef uint32_t SessionGeneration;

struct BridgeState {
  // Generation of the open session, 0 while closed. Set only after the service accepted the session;
  // cleared by whichever of eCloseApi and the ending event thread closes it first.
  std::atomic<SessionGeneration> apiOpen{0};
  // Generation whose event loop may go on dispatching; cleared by eCloseApi.
  std::atomic<SessionGeneration> loopRunning{0};
  std::atomic<SessionGeneration> lastGeneration{0};

  std::atomic<HINSTANCE> moduleInstance{nullptr};
  std::atomic<HANDLE> readyEvent{nullptr};
  std::atomic<HWND> eventWindow{nullptr};
  std::atomic<DWORD> eventThreadId{0};
  std::atomic<JavaVM*> javaVm{nullptr};

  // Signalled once the newest session's service session is closed, by eCloseApi or by its event thread;
  // the next eOpenApi waits for it and closes it.
  std::atomic<HANDLE> sessionClosed{nullptr};
};

BridgeState& Bridge();

#endif  // LUMAPIJ_BRIDGE_STATE_H
