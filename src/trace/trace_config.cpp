// Construction of the trace client from the registry: whether this component may trace, and where the
// trace library is.
#include <windows.h>

#include <new>
#include <string>

#include "trace_client.h"

namespace {

const char kProductKey[] = "SOFTWARE\\Korvex\\Airvane";
const char kTraceSubkey[] = "Trace";
const char kTraceLibrary[] = "lumtrace.dll";
// The trace controller itself is never filtered out.
const char kControllerName[] = " LUMTRCTL ";
// Room the registry values are read into: the component list behind a leading space, the install path.
constexpr DWORD kComponentsRoom = 1022;
constexpr DWORD kInstallPathRoom = 1024;
constexpr DWORD kModulePathRoom = 4096;

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The product's installer is a 32-bit program, so on 64-bit Windows its values are in the registry's
// 32-bit view, which a 64-bit process must ask for; in a 32-bit process that view is the one it reads
// anyway.
bool AnsiReadText(const char* keyPath, const char* valueName, DWORD room, std::string* text) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return false;
  std::string data(room, '\0');
  DWORD size = room;
  const LONG result =
      RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&data[0]), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return false;
  data.resize(size < room ? size : room);
  const size_t end = data.find('\0');
  *text = end == std::string::npos ? data : data.substr(0, end);
  return true;
}

std::string AnsiModuleFolder(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module)) {
    return std::string();
  }
  std::string path(kModulePathRoom, '\0');
  const DWORD length = GetModuleFileNameA(module, &path[0], kModulePathRoom);
  if (length == 0 || length >= kModulePathRoom) return std::string();  // cut: not a path to rely on
  const std::string file = path.substr(0, length);
  const size_t separator = file.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

HMODULE AnsiLoad(const std::string& path) { return LoadLibraryA(path.c_str()); }

// Whether `component` may trace: the value "Components" lists the names allowed, separated by spaces,
// in any letter case; a name counts only whole. No list, or an empty one, allows every component.
bool ComponentAllowed(const TraceLibraryAccess& access, const char* component) {
  std::string components;
  const std::string key = std::string(kProductKey) + "\\" + kTraceSubkey;
  if (!access.readText(key.c_str(), "Components", kComponentsRoom, &components)) return true;
  if (components.empty()) return true;
  const std::string list = UpperCase(" " + components + " ");
  const std::string name = UpperCase(std::string(" ") + component + " ");
  return name == kControllerName || list.find(name) != std::string::npos;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// "C:name" names a folder under the current directory of drive C:, which is the process's to choose.
bool IsDriveRelative(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || !IsSeparator(path[2]));
}

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  return path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
}

// "\name" starts at the root of the current drive, which is the process's to choose.
bool IsRootRelative(const std::string& path) {
  return !path.empty() && IsSeparator(path[0]) && (path.size() == 1 || !IsSeparator(path[1]));
}

// The root that a root-relative path of `folder` would start from: its drive ("C:"), its share
// ("\\server\share"), or nothing for a folder that starts at the root of the one file system.
std::string RootOf(const std::string& folder) {
  if (folder.size() >= 2 && folder[1] == ':') return folder.substr(0, 2);
  if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    size_t end = folder.find_first_of("\\/", 2);                        // after the server
    if (end != std::string::npos) end = folder.find_first_of("\\/", end + 1);  // after the share
    return folder.substr(0, end);
  }
  return std::string();
}

// The trace library lies in the product's install folder. A folder that is not given, or given relative,
// is taken from where this library lies, never from the process's current directory or drive, so that no
// DLL planted there runs inside the Java process.
std::string TraceLibraryPath(const TraceLibraryAccess& access) {
  std::string folder;
  if (!access.readText(kProductKey, "InstallPath", kInstallPathRoom, &folder)) folder.clear();
  if (IsDriveRelative(folder)) return std::string();
  const bool rootRelative = IsRootRelative(folder);
  if (rootRelative || !IsAbsolute(folder)) {
    // The folder of the file that holds this code.
    const std::string own = access.moduleFolder(reinterpret_cast<const void*>(&ComponentAllowed));
    if (own.empty()) return std::string();  // a path left relative would be searched for
    // A root-relative folder starts at the root of this library's drive, not of the current one.
    folder = (rootRelative ? RootOf(own) : own) + folder;
  }
  if (!IsSeparator(folder[folder.size() - 1])) folder += '\\';
  return folder + kTraceLibrary;
}

}  // namespace

const TraceLibraryAccess& AnsiTraceLibraryAccess() {
  static const TraceLibraryAccess access = {&AnsiReadText, &AnsiModuleFolder, &AnsiLoad};
  return access;
}

TraceClient::TraceClient(const char* component, ServiceRelay relay, const TraceLibraryAccess& access) {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (GetVersionExA(&version)) platformId_ = version.dwPlatformId;
  try {
    enabled_ = ComponentAllowed(access, component);
    // A service library that relays the lines has the trace library where it runs (trace_relay.h).
    if (relay == ServiceRelay::TAKE && UseServiceRelay()) return;
    const std::string path = TraceLibraryPath(access);
    // Loaded whether or not the component may trace, as the trace library expects of its clients.
    if (!path.empty()) module_ = access.load(path);
  } catch (const std::bad_alloc&) {
    enabled_ = false;  // no room even for the names: trace nothing
  }
  ResolveEntries();
}
