// A tiny library for the Win32 layer's module tests: a data export, a function export, and a record
// of the order in which static initialisation, DllMain and static destruction happen.
#include <process.h>
#include <windows.h>

#include <cstring>

#include "probe_events.h"

namespace {

char initLog[256];  // constant-initialised, so usable before and after every static object
void (*unloadSink)(const char*) = nullptr;
HINSTANCE instanceSeen = nullptr;
bool unloading = false;

struct StaticObject {
  StaticObject() { ProbeRecord("static"); }
  ~StaticObject() { ProbeRecord("static-fini"); }
} staticObject;

}  // namespace

extern "C" {

int emuprobe_counter = 5;

int emuprobe_read_counter(void) { return emuprobe_counter; }

// Defined in the static library that is linked into this one; referencing it pulls that part in.
const char* emuprobe_static_part_name(void);

const char* emuprobe_init_log(void) {
  emuprobe_static_part_name();
  return initLog;
}

HINSTANCE emuprobe_instance(void) { return instanceSeen; }

void emuprobe_set_unload_sink(void (*sink)(const char*)) { unloadSink = sink; }

void ProbeRecord(const char* event) {
  if (unloading) {
    if (unloadSink != nullptr) unloadSink(event);
    return;
  }
  if (initLog[0] != '\0') std::strncat(initLog, ",", sizeof initLog - std::strlen(initLog) - 1);
  std::strncat(initLog, event, sizeof initLog - std::strlen(initLog) - 1);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    instanceSeen = instance;
    ProbeRecord("attach");
  } else if (reason == DLL_PROCESS_DETACH) {
    unloading = true;
    ProbeRecord("detach");
  }
  return TRUE;
}

}  // extern "C"

namespace {

// The one ending thread's hand-over: the module reference it owns and the event it waits for.
HMODULE endingThreadModule = nullptr;
HANDLE endingThreadGate = nullptr;

// Runs in this library, holds its own reference to it, and lets it go as its last act: after
// FreeLibraryAndExitThread no code of the library runs on the thread.
unsigned WINAPI EndingThread(void*) {
  const HMODULE self = endingThreadModule;
  WaitForSingleObject(endingThreadGate, INFINITE);
  FreeLibraryAndExitThread(self, 41);
}

}  // namespace

extern "C" {

// Starts a thread of this library that takes its own reference to the library, waits for `gate` and
// then ends with FreeLibraryAndExitThread (exit code 41). The thread's handle, null if it could not start.
HANDLE emuprobe_start_ending_thread(HANDLE gate) {
  HMODULE self = nullptr;
  const LPCWSTR inside = reinterpret_cast<LPCWSTR>(reinterpret_cast<uintptr_t>(&EndingThread));
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, inside, &self)) {
    return nullptr;
  }
  endingThreadModule = self;
  endingThreadGate = gate;
  unsigned id = 0;
  const HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, EndingThread, nullptr, 0, &id));
  if (thread == nullptr) FreeLibrary(self);
  return thread;
}

}  // extern "C"
