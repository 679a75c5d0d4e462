// A registry key opened for a test, and its values read back as type and raw bytes.
#pragma once

#include <windows.h>

#include <string>

namespace win32emu_test {

class OpenedKey {
 public:
  OpenedKey(HKEY parent, const char* path) { status_ = RegOpenKeyExA(parent, path, 0, KEY_READ, &key_); }
  ~OpenedKey() {
    if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  OpenedKey(const OpenedKey&) = delete;
  OpenedKey& operator=(const OpenedKey&) = delete;

  LONG status() const { return status_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG status_;
};

struct ReadValue {
  LONG status = ERROR_SUCCESS;
  DWORD type = REG_NONE;
  std::string bytes;
};

// Asks for the size first, then reads exactly that many bytes.
inline ReadValue QueryValue(HKEY key, const char* name) {
  ReadValue value;
  DWORD size = 0;
  value.status = RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size);
  if (value.status != ERROR_SUCCESS) return value;
  value.bytes.assign(size, '\0');
  DWORD read = size;
  value.status = RegQueryValueExA(key, name, nullptr, &value.type,
                                  reinterpret_cast<BYTE*>(value.bytes.empty() ? nullptr : &value.bytes[0]), &read);
  if (read != size) value.status = -1;
  return value;
}

}  // namespace win32emu_test
