// Reading the registry: RegOpenKeyExA, RegQueryValueExA, RegCloseKey. The content is the registry
// file named by WIN32EMU_REGISTRY, read at the first call and never written.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_map>

#include "code_pages.h"
#include "emulated_machine.h"
#include "registry_file.h"
#include "registry_tree.h"

namespace win32emu {
namespace {

RegistryTree* LoadRegistry() {
  auto* tree = new RegistryTree;
  const char* path = RegistryFilePath();
  if (path == nullptr) return tree;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "win32emu: cannot read the registry file %s; the registry is empty\n", path);
    return tree;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ReadRegistryFile(bytes, *tree, [path](size_t line, const std::string& problem) {
    std::fprintf(stderr, "win32emu: %s:%zu: %s (line skipped)\n", path, line, problem.c_str());
  });
  return tree;
}

RegistryTree& Registry() {
  // Read once and never destroyed, so a key may be read during process exit.
  static RegistryTree* tree = LoadRegistry();
  return *tree;
}

// Open keys by handle value; the predefined root handles are always open.
class OpenKeys {
 public:
  static OpenKeys& Instance() {
    static OpenKeys* keys = new OpenKeys;
    return *keys;
  }

  const RegistryKey* Find(HKEY handle) {
    if (const RegistryKey* root = Root(handle)) return root;
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = keys_.find(handle);
    return found == keys_.end() ? nullptr : found->second;
  }

  HKEY Open(const RegistryKey* key) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastValue_ += 4;
    HKEY handle = reinterpret_cast<HKEY>(0x1000 + lastValue_);
    keys_.emplace(handle, key);
    return handle;
  }

  bool Close(HKEY handle) {
    if (Root(handle) != nullptr) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return keys_.erase(handle) != 0;
  }

 private:
  static const RegistryKey* Root(HKEY handle) {
    static const struct {
      HKEY handle;
      RegistryRoot root;
    } kRoots[] = {{HKEY_CLASSES_ROOT, RegistryRoot::ClassesRoot},
                  {HKEY_CURRENT_USER, RegistryRoot::CurrentUser},
                  {HKEY_LOCAL_MACHINE, RegistryRoot::LocalMachine},
                  {HKEY_USERS, RegistryRoot::Users},
                  {HKEY_CURRENT_CONFIG, RegistryRoot::CurrentConfig}};
    for (const auto& entry : kRoots) {
      if (entry.handle == handle) return &Registry().Root(entry.root);
    }
    return nullptr;
  }

  std::mutex mutex_;
  std::unordered_map<HKEY, const RegistryKey*> keys_;
  uintptr_t lastValue_ = 0;
};

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The data as the ANSI function returns it: string types converted from their UTF-16 form (whole
// units only), everything else unchanged.
std::string AnsiData(const RegistryValue& value) {
  if (!IsStringType(value.type)) return std::string(value.data.begin(), value.data.end());
  std::u16string units;
  for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
    units.push_back(static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8)));
  }
  return Utf16ToAnsi(units);
}

}  // namespace
}  // namespace win32emu

using win32emu::OpenKeys;

extern "C" LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  const win32emu::RegistryKey* key = OpenKeys::Instance().Find(hKey);
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  if (lpSubKey != nullptr && lpSubKey[0] == '\\') return ERROR_BAD_PATHNAME;
  if (lpSubKey != nullptr) {
    for (const auto& component : win32emu::SplitKeyPath(win32emu::AnsiToUtf16(lpSubKey))) {
      key = key->Subkey(component);
      if (key == nullptr) return ERROR_FILE_NOT_FOUND;
    }
  }
  *phkResult = OpenKeys::Instance().Open(key);
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                           LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  const win32emu::RegistryKey* key = OpenKeys::Instance().Find(hKey);
  if (key == nullptr) return ERROR_INVALID_HANDLE;
  const win32emu::RegistryValue* value =
      key->Value(lpValueName != nullptr ? win32emu::AnsiToUtf16(lpValueName) : std::u16string());
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  const std::string data = win32emu::AnsiData(*value);
  const DWORD needed = static_cast<DWORD>(data.size());
  if (lpType != nullptr) *lpType = value->type;
  if (lpData != nullptr && *lpcbData < needed) {
    *lpcbData = needed;
    return ERROR_MORE_DATA;
  }
  if (lpData != nullptr) std::copy(data.begin(), data.end(), lpData);
  if (lpcbData != nullptr) *lpcbData = needed;
  return ERROR_SUCCESS;
}

extern "C" LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  return OpenKeys::Instance().Close(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
