#include "program_folder.h"

#include <vector>

namespace trace_config {

std::string ProgramFolder() {
  std::vector<char> path(32768, '\0');
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return std::string();
  const std::string file(path.data(), length);
  const size_t separator = file.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : file.substr(0, separator + 1);
}

std::string InProgramFolder(const std::string& relative) { return ProgramFolder() + relative; }

HMODULE LoadedModule(const std::string& path) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &module)) return nullptr;
  return module;
}

DWORD PlatformId() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  return GetVersionExA(&version) ? version.dwPlatformId : 0;
}

}  // namespace trace_config
