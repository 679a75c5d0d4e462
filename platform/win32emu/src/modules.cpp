// Modules: LoadLibraryA, GetProcAddress, FreeLibrary, GetModuleHandleExA, GetModuleFileNameA.
#include <windows.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "library_names.h"
#include "loaded_modules.h"

using win32emu::IsLoadedModule;
using win32emu::MainModule;
using win32emu::ModuleContaining;

namespace {

// For a library named without a folder, Windows takes a loaded module of that name wherever it lies
// (here: a loaded library of that SONAME, which dlopen of the bare name finds first), and otherwise
// looks in the program's folder first; after that the loader's own search (LD_LIBRARY_PATH and the
// system folders) stands in for the rest of Windows' search order.
std::string LocateLibrary(const std::string& hostPath) {
  if (hostPath.find('/') != std::string::npos) return hostPath;
  if (void* loaded = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
    dlclose(loaded);  // the caller's dlopen of the bare name takes its own reference
    return hostPath;
  }
  const std::string program = win32emu::ModulePath(MainModule());
  const std::string besideProgram = program.substr(0, program.find_last_of('/') + 1) + hostPath;
  return access(besideProgram.c_str(), F_OK) == 0 ? besideProgram : hostPath;
}

// Ordinals are passed in the low word of the name pointer.
bool IsOrdinal(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) <= 0xFFFF; }

}  // namespace

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  if (lpLibFileName == nullptr || lpLibFileName[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string path = LocateLibrary(win32emu::HostLibraryPath(lpLibFileName));
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    // A missing file is an ordinary outcome; a library that is there but cannot be loaded (a missing
    // symbol, say) deserves a word, since Windows would have said so in a message box.
    if (reason != nullptr && std::strstr(reason, "No such file") == nullptr) {
      std::fprintf(stderr, "win32emu: LoadLibraryA(\"%s\"): %s\n", lpLibFileName, reason);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return static_cast<HMODULE>(handle);
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  HMODULE module = hModule != nullptr ? hModule : MainModule();
  if (!IsLoadedModule(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (IsOrdinal(lpProcName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module, lpProcName);
  // dlsym also searches the module's dependencies; Windows only looks at the module's own exports.
  if (symbol == nullptr || ModuleContaining(symbol) != module) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  if (!IsLoadedModule(hLibModule)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (hLibModule == MainModule()) return TRUE;
  if (dlclose(hLibModule) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

extern "C" BOOL WINAPI GetModuleHandleExA(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule) {
  if (phModule == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *phModule = nullptr;
  HMODULE module = nullptr;
  if (dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) {
    module = ModuleContaining(lpModuleName);
  } else if (lpModuleName == nullptr) {
    module = MainModule();
  } else {
    module = static_cast<HMODULE>(
        dlopen(win32emu::HostLibraryPath(lpModuleName).c_str(), RTLD_NOW | RTLD_NOLOAD));
    if (module != nullptr) dlclose(module);  // the reference is taken below, if wanted
  }
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (module != MainModule() && !(dwFlags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT)) {
    // Taking a reference keeps the module loaded until a matching FreeLibrary, as on Windows.
    const int pin = (dwFlags & GET_MODULE_HANDLE_EX_FLAG_PIN) ? RTLD_NODELETE : 0;
    dlopen(reinterpret_cast<const link_map*>(module)->l_name, RTLD_NOW | RTLD_NOLOAD | pin);
  }
  *phModule = module;
  return TRUE;
}

extern "C" BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule) {
  if ((dwFlags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) || lpModuleName == nullptr) {
    return GetModuleHandleExA(dwFlags, reinterpret_cast<LPCSTR>(lpModuleName), phModule);
  }
  // Names in UTF-16 are not needed by anything here.
  if (phModule != nullptr) *phModule = nullptr;
  SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
  return FALSE;
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  HMODULE module = hModule != nullptr ? hModule : MainModule();
  if (!IsLoadedModule(module)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::string path = win32emu::ModulePath(module);
  if (nSize == 0 || lpFilename == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= nSize) {
    // Windows (since Vista) truncates to nSize - 1 characters and a terminator and returns nSize.
    std::memcpy(lpFilename, path.data(), nSize - 1);
    lpFilename[nSize - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  std::memcpy(lpFilename, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}
