// Windows: the control functions come from the simulated lumapi.dll that the Java class loaded by its
// full path; which lumapi.dll the bridge uses is read from the bridge's own import table.
#include <windows.h>

#include <string>

#include "service_binding.h"

namespace {

SimulationEntries bound{};
bool isBound = false;

std::wstring Wide(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], units);
  wide.resize(static_cast<size_t>(units) - 1);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], bytes, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(bytes) - 1);
  return utf8;
}

std::string ModuleFile(HMODULE module) {
  wchar_t path[32768];
  const DWORD length = GetModuleFileNameW(module, path, static_cast<DWORD>(sizeof path / sizeof path[0]));
  return length == 0 ? std::string() : Utf8(std::wstring(path, length));
}

// The module that the first function `importer` imports from `dll` was bound to; null when it imports
// nothing from it.
HMODULE ImportedFrom(HMODULE importer, const char* dll) {
  const BYTE* base = reinterpret_cast<const BYTE*>(importer);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
    const auto* thunk = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    if (thunk->u1.Function == 0) return nullptr;
    HMODULE owner = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(thunk->u1.Function), &owner)) {
      return nullptr;
    }
    return owner;
  }
  return nullptr;
}

template <typename Fn>
bool Take(HMODULE module, const char* name, Fn* to) {
  *to = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return *to != nullptr;
}

}  // namespace

std::string BindSimulation(const std::string& serviceFile) {
  const HMODULE module = GetModuleHandleW(Wide(serviceFile).c_str());
  if (module == nullptr) return serviceFile + " is not loaded";
  SimulationEntries entries{};
  if (!Take(module, "lumapi_sim_on", &entries.on) || !Take(module, "lumapi_sim_on_file_as", &entries.onFileAs) ||
      !Take(module, "lumapi_sim_off", &entries.off) || !Take(module, "lumapi_sim_running", &entries.running)) {
    return serviceFile + " has no simulation (it is not the simulated service)";
  }
  bound = entries;
  isBound = true;
  return std::string();
}

const SimulationEntries* BoundSimulation() { return isBound ? &bound : nullptr; }

std::string BridgeServiceFile() {
  const HMODULE bridge = GetModuleHandleW(L"lumapij.dll");
  if (bridge == nullptr) return std::string();
  const HMODULE service = ImportedFrom(bridge, "lumapi.dll");
  return service == nullptr ? std::string() : ModuleFile(service);
}
