#include "emulated_machine.h"

#include <cstdio>
#include <cstdlib>

namespace win32emu {
namespace {

// The value of a numeric setting if it is one of `allowed`, else `fallback` (a bad value is reported).
DWORD NumericSetting(const char* name, DWORD fallback, const DWORD* allowed, size_t allowedCount) {
  const char* text = std::getenv(name);
  if (text == nullptr || text[0] == '\0') return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  for (size_t i = 0; i < allowedCount; ++i) {
    if (*end == '\0' && value == allowed[i]) return allowed[i];
  }
  std::fprintf(stderr, "win32emu: %s=%s is not supported; using %u\n", name, text, static_cast<unsigned>(fallback));
  return fallback;
}

}  // namespace

UINT AnsiCodePage() {
  static const DWORD allowed[] = {1252, CP_UTF8};
  static const UINT codePage = NumericSetting("WIN32EMU_ACP", 1252, allowed, 2);
  return codePage;
}

DWORD PlatformId() {
  static const DWORD allowed[] = {VER_PLATFORM_WIN32_NT, VER_PLATFORM_WIN32_WINDOWS};
  static const DWORD platformId = NumericSetting("WIN32EMU_PLATFORM_ID", VER_PLATFORM_WIN32_NT, allowed, 2);
  return platformId;
}

const char* RegistryFilePath() {
  const char* path = std::getenv("WIN32EMU_REGISTRY");
  return path != nullptr && path[0] != '\0' ? path : nullptr;
}

}  // namespace win32emu
