#include <windows.h>

#include "bridge_state.h"

// Notes the module instance, which the event window's class and window need, and does nothing else.
// It runs under the loader lock, where loading a library or reading the registry can deadlock, so the
// trace client is made later (JNI_OnLoad, jni_load.cpp); and an unload closes no session.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  Bridge().moduleInstance.store(instance, std::memory_order_release);
  return TRUE;
}
