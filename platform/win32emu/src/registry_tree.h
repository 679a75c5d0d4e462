// The registry's content: root keys, subkeys and values, as Windows stores them (names compare
// case-insensitively; string values are UTF-16LE with their terminator, as RegSetValueExW keeps them).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win32emu {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };
constexpr int kRegistryRootCount = 5;

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

class RegistryKey {
 public:
  // The subkey of that name, created if missing.
  RegistryKey& CreateSubkey(std::u16string_view name);
  const RegistryKey* Subkey(std::u16string_view name) const;
  RegistryKey* Subkey(std::u16string_view name);
  void DeleteSubkey(std::u16string_view name);

  void SetValue(std::u16string_view name, RegistryValue value);
  void DeleteValue(std::u16string_view name);
  // Null when there is no such value; the empty name is the key's default value.
  const RegistryValue* Value(std::u16string_view name) const;

 private:
  std::map<std::u16string, std::unique_ptr<RegistryKey>> subkeys_;  // by folded name
  std::map<std::u16string, RegistryValue> values_;                  // by folded name
};

class RegistryTree {
 public:
  RegistryKey& Root(RegistryRoot root) { return roots_[static_cast<int>(root)]; }
  const RegistryKey& Root(RegistryRoot root) const { return roots_[static_cast<int>(root)]; }

 private:
  RegistryKey roots_[kRegistryRootCount];
};

// The components of a key path separated by backslashes; empty components are skipped, as Windows
// skips doubled separators.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

}  // namespace win32emu
