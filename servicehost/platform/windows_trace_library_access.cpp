#include <windows.h>

#include "platform/trace_library_access.h"
#include "platform/windows_text.h"

namespace servicehost {

namespace {

// As the bridge reads it (the installer's 32-bit view), but wide, so that a folder outside the ANSI
// code page comes through whole.
bool WideReadText(const char* keyPath, const char* valueName, DWORD room, std::string* text) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Wide(keyPath).c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
    return false;
  }
  std::wstring data(room, L'\0');
  DWORD size = room * sizeof(wchar_t);
  const LONG result = RegQueryValueExW(key, Wide(valueName).c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(&data[0]), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  const DWORD units = size / sizeof(wchar_t);
  data.resize(units < room ? units : room);
  const size_t end = data.find(L'\0');
  *text = Utf8(end == std::wstring::npos ? data : data.substr(0, end));
  return true;
}

// Long enough for a long path; a longer one is taken as unknown.
constexpr DWORD kPathRoom = 32768;

std::string WideModuleFolder(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return std::string();
  }
  std::wstring path(kPathRoom, L'\0');
  const DWORD n = GetModuleFileNameW(module, &path[0], kPathRoom);
  if (n == 0 || n >= kPathRoom) return std::string();  // cut: not a path to rely on
  const size_t separator = path.find_last_of(L"\\/", n - 1);
  return separator == std::wstring::npos ? std::string() : Utf8(path.data(), separator + 1);
}

HMODULE WideLoad(const std::string& path) {
  // Its own imports are looked for beside it first.
  return LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

// Taken by the address the handle is: no path spelled twice.
HMODULE ShareTraceLibrary(HMODULE module) {
  if (module == nullptr) return nullptr;
  HMODULE shared = nullptr;
  return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(module), &shared)
             ? shared
             : nullptr;
}

const TraceLibraryAccess& HostTraceLibraryAccess() {
  static const TraceLibraryAccess access = {&WideReadText, &WideModuleFolder, &WideLoad};
  return access;
}

}  // namespace servicehost
