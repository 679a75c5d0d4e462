// The probe variant: the loader's attach and detach notifications (on POSIX hosts delivered by the Win32
// layer's DllMain emulation, win32emu_add_dll_entry).
#include <windows.h>

#include "probe_log.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) lumtrace_standin::AppendProbeLine("attach");
  if (reason == DLL_PROCESS_DETACH) lumtrace_standin::AppendProbeLine("detach");
  return TRUE;
}
