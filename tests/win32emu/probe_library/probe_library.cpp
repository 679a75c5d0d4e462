// A tiny library for the Win32 layer's module tests: a data export, a function export, and a record
// of the order in which static initialisation, DllMain and static destruction happen.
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
