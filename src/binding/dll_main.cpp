#include <windows.h>

#include "bridge_state.h"

// Notes the module instance, which the event window's class and window need; does nothing else, so an
// unload closes no session.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  Bridge().moduleInstance.store(instance, std::memory_order_release);
  return TRUE;
}
