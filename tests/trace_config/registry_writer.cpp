#include "registry_writer.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>

namespace trace_config {

namespace {

#ifdef _WIN32
::testing::AssertionResult WriteValue(const std::string& keyPath, const std::string& name, const std::string& text) {
  HKEY key = nullptr;
  // Into the registry's 32-bit view, as the product's 32-bit installer writes, on 64-bit Windows too.
  LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY,
                                nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return ::testing::AssertionFailure() << "RegCreateKeyExA " << keyPath << ": " << result;
  result = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return ::testing::AssertionFailure() << "RegSetValueExA " << name << ": " << result;
  return ::testing::AssertionSuccess();
}
#else
std::string RegString(const std::string& text) {
  std::string escaped = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped + '"';
}

::testing::AssertionResult WriteFile(const std::map<std::string, std::map<std::string, std::string>>& values) {
  const char* path = std::getenv("WIN32EMU_REGISTRY");
  if (path == nullptr || *path == '\0') return ::testing::AssertionFailure() << "WIN32EMU_REGISTRY is not set";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << "Windows Registry Editor Version 5.00\n";
  for (const auto& key : values) {
    file << "\n[HKEY_LOCAL_MACHINE\\" << key.first << "]\n";
    for (const auto& value : key.second) file << RegString(value.first) << '=' << RegString(value.second) << '\n';
  }
  file.close();
  if (!file) return ::testing::AssertionFailure() << "cannot write " << path;
  return ::testing::AssertionSuccess();
}
#endif

}  // namespace

::testing::AssertionResult RegistryWriter::SetText(const std::string& keyPath, const std::string& name,
                                                   const std::string& text) {
  values_[keyPath][name] = text;
#ifdef _WIN32
  return WriteValue(keyPath, name, text);
#else
  return WriteFile(values_);
#endif
}

}  // namespace trace_config
