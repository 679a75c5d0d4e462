// The Windows loader's calls of a library's DllMain, for a shared library on a POSIX host. Linked
// into a library by win32emu_add_dll_entry(), last on its link line:
// - DLL_PROCESS_ATTACH once the library's static initialisation is complete, as the runtime's start-up
//   code calls DllMain only after constructing the library's static objects. The constructor has the
//   lowest priority, which places it among the ordinary initialisers, and being linked last makes it
//   the last of them to run.
// - DLL_PROCESS_DETACH when the library is unloaded (FreeLibrary) or the process exits, before the
//   library's static destructors, as Windows calls DllMain before the runtime works through the
//   library's at-exit list. Registering the detach at exit after static initialisation puts it ahead
//   of those destructors, which run in reverse order of registration.
// The instance handle is the library's own module handle, what GetModuleHandleExA gives for an
// address inside it.
#include <windows.h>

#include <cstdio>

// The C++ runtime's at-exit registration, tied to one shared object: what it registers runs when that
// object is unloaded, or at process exit, in reverse order of registration. __dso_handle identifies
// the library this file is linked into.
extern "C" int __cxa_atexit(void (*function)(void*), void* argument, void* sharedObject);
extern "C" __attribute__((visibility("hidden"))) void* __dso_handle;

// The library's entry point. Declared hidden so that this call binds to the library's own definition
// and never to another library's DllMain.
extern "C" __attribute__((visibility("hidden"))) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                                      LPVOID reserved);

namespace {

HINSTANCE ownInstance = nullptr;

void ProcessDetach(void*) { DllMain(ownInstance, DLL_PROCESS_DETACH, nullptr); }

__attribute__((constructor(65535))) void ProcessAttach() {
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&ownInstance), &ownInstance);
  if (!DllMain(ownInstance, DLL_PROCESS_ATTACH, nullptr)) {
    // Windows would refuse to load the library; a loaded shared library cannot be refused here.
    std::fprintf(stderr, "win32emu: DllMain refused DLL_PROCESS_ATTACH\n");
  }
  __cxa_atexit(ProcessDetach, nullptr, &__dso_handle);
}

}  // namespace
