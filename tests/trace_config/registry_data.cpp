#include "registry_data.h"

#include <windows.h>

#include <vector>

namespace trace_config {

RegistryData ReadRegistryData(const char* keyPath, const char* name) {
  RegistryData data;
  HKEY key = nullptr;
  // Where the product's 32-bit installer writes, on 64-bit Windows too.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) return data;
  data.presence = Presence::NoValue;
  // Far more room than any fixture needs, so that a value is never cut.
  std::vector<BYTE> bytes(65536);
  DWORD size = static_cast<DWORD>(bytes.size());
  if (RegQueryValueExA(key, name, nullptr, nullptr, bytes.data(), &size) == ERROR_SUCCESS) {
    data.presence = Presence::Value;
    data.bytes.assign(reinterpret_cast<const char*>(bytes.data()), size);
  }
  RegCloseKey(key);
  return data;
}

}  // namespace trace_config
