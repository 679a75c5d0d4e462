// Paths on Windows: UTF-8 inside, wide (W) calls at every file, folder and environment look-up, so a
// path outside the ANSI code page (a profile named Юзер, a folder named Müller) works as any other.
#include <windows.h>

#include <stdlib.h>

#include "module_paths.h"
#include "windows_text.h"

namespace servicehost {

namespace {

// Long enough for a long path; a longer one is taken as unknown.
constexpr DWORD kPathRoom = 32768;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ModulePath(HMODULE module) {
  std::wstring path(kPathRoom, L'\0');
  const DWORD n = GetModuleFileNameW(module, &path[0], kPathRoom);
  return n == 0 || n >= kPathRoom ? std::string() : Utf8(path.data(), n);
}

std::wstring Normalised(const std::string& folder) {
  const std::wstring wide = Wide(folder);
  std::wstring full(kPathRoom, L'\0');
  const DWORD n = GetFullPathNameW(wide.c_str(), kPathRoom, &full[0], nullptr);
  std::wstring out = n == 0 || n >= kPathRoom ? wide : full.substr(0, n);
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  if (!out.empty()) CharLowerBuffW(&out[0], static_cast<DWORD>(out.size()));
  while (out.size() > 3 && out.back() == L'\\') out.pop_back();
  return out;
}

// A drive's root path (C:\...) or a UNC one (\\server\...): never the current folder, nor one relative to it.
bool IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 3 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                     (path[2] == '\\' || path[2] == '/');
  const bool unc = path.size() >= 3 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
  return drive || unc;
}

}  // namespace

std::string ModuleFolder(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return std::string();
  }
  return FolderOf(ModulePath(module));
}

std::string ProgramFolder() { return FolderOf(ModulePath(nullptr)); }

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
  return folder + "\\" + name;
}

bool SameFolder(const std::string& a, const std::string& b) { return Normalised(a) == Normalised(b); }

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string EnvironmentValue(const char* name) {
  std::wstring value(kPathRoom, L'\0');
  const DWORD n = GetEnvironmentVariableW(Wide(name).c_str(), &value[0], kPathRoom);
  return n == 0 || n >= kPathRoom ? std::string() : Utf8(value.data(), n);
}

const char* ServiceLibraryFileName() { return "lumapi.dll"; }
const char* HostProgramFileName() { return "lumapihost.exe"; }

std::vector<std::string> ServiceLibraryFolders() {
  // Windows' search for a program's DLL, without the program's own folder (where the proxy may lie),
  // without the current folder and without any PATH entry that names a folder relative to it.
  std::vector<std::string> folders;
  wchar_t folder[MAX_PATH];
  UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n != 0 && n < MAX_PATH) folders.push_back(Utf8(folder, n));
  n = GetWindowsDirectoryW(folder, MAX_PATH);
  if (n != 0 && n < MAX_PATH) folders.push_back(Utf8(folder, n));
  const std::string path = EnvironmentValue("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    const size_t semicolon = path.find(';', start);
    std::string entry = path.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    if (IsAbsolute(entry)) folders.push_back(entry);
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return folders;
}

void* LoadLibraryAt(const std::string& path, std::string* error) {
  // Its own imports are looked for beside it first, as when it is found on the search path.
  HMODULE library = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}

void* LibraryExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PinModule(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<LPCWSTR>(address), &module);
}

}  // namespace servicehost
