#include "registry_tree.h"

namespace win32emu {
namespace {

// Upper case for ASCII and Latin-1 letters, enough for key and value names.
std::u16string Fold(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) {
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) c = static_cast<char16_t>(c - 0x20);
  }
  return folded;
}

}  // namespace

RegistryKey& RegistryKey::CreateSubkey(std::u16string_view name) {
  auto& subkey = subkeys_[Fold(name)];
  if (!subkey) subkey = std::make_unique<RegistryKey>();
  return *subkey;
}

const RegistryKey* RegistryKey::Subkey(std::u16string_view name) const {
  auto found = subkeys_.find(Fold(name));
  return found == subkeys_.end() ? nullptr : found->second.get();
}

RegistryKey* RegistryKey::Subkey(std::u16string_view name) {
  auto found = subkeys_.find(Fold(name));
  return found == subkeys_.end() ? nullptr : found->second.get();
}

void RegistryKey::DeleteSubkey(std::u16string_view name) { subkeys_.erase(Fold(name)); }

void RegistryKey::SetValue(std::u16string_view name, RegistryValue value) { values_[Fold(name)] = std::move(value); }

void RegistryKey::DeleteValue(std::u16string_view name) { values_.erase(Fold(name)); }

const RegistryValue* RegistryKey::Value(std::u16string_view name) const {
  auto found = values_.find(Fold(name));
  return found == values_.end() ? nullptr : &found->second;
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) components.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

}  // namespace win32emu
