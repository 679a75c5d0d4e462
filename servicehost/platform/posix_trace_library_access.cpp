#include "platform/trace_library_access.h"

#include <windows.h>

namespace servicehost {

// The Win32 layer's ANSI calls take and give UTF-8 already.
const TraceLibraryAccess& HostTraceLibraryAccess() { return AnsiTraceLibraryAccess(); }

// A module of the Win32 layer is its loader's handle, not an address inside it: it is shared by its path.
HMODULE ShareTraceLibrary(HMODULE module) {
  if (module == nullptr) return nullptr;
  constexpr DWORD kPathRoom = 4096;
  char path[kPathRoom];
  const DWORD length = GetModuleFileNameA(module, path, kPathRoom);
  if (length == 0 || length >= kPathRoom) return nullptr;
  return LoadLibraryA(path);
}

}  // namespace servicehost
