#include <windows.h>

#include <ctype.h>
#include <stdlib.h>

#include "module_paths.h"

namespace servicehost {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameA(module, path, sizeof path);
  return n == 0 || n >= sizeof path ? std::string() : std::string(path, n);
}

std::string Normalised(const std::string& folder) {
  char full[MAX_PATH * 4];
  const DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
  std::string out = n == 0 || n >= sizeof full ? folder : std::string(full, n);
  for (char& c : out) c = c == '/' ? '\\' : static_cast<char>(tolower(static_cast<unsigned char>(c)));
  while (out.size() > 3 && out.back() == '\\') out.pop_back();
  return out;
}

}  // namespace

std::string ModuleFolder(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module)) {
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
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string EnvironmentValue(const char* name) {
  char value[32768];
  const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n == 0 || n >= sizeof value ? std::string() : std::string(value, n);
}

const char* ServiceLibraryFileName() { return "lumapi.dll"; }
const char* HostProgramFileName() { return "lumapihost.exe"; }

std::vector<std::string> ServiceLibraryFolders() {
  // Windows' search for a program's DLL, without the program's own folder (where the proxy may lie)
  // and without the current folder.
  std::vector<std::string> folders;
  char folder[MAX_PATH * 4];
  UINT n = GetSystemDirectoryA(folder, sizeof folder);
  if (n != 0 && n < sizeof folder) folders.emplace_back(folder, n);
  n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n != 0 && n < sizeof folder) folders.emplace_back(folder, n);
  const std::string path = EnvironmentValue("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    const size_t semicolon = path.find(';', start);
    std::string entry = path.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start);
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') entry = entry.substr(1, entry.size() - 2);
    if (!entry.empty()) folders.push_back(entry);
    if (semicolon == std::string::npos) break;
    start = semicolon + 1;
  }
  return folders;
}

void* LoadLibraryAt(const std::string& path, std::string* error) {
  // Its own imports are looked for beside it first, as when it is found on the search path.
  HMODULE library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}

void* LibraryExport(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void PinModule(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<LPCSTR>(address), &module);
}

}  // namespace servicehost
