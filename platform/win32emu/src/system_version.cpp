// GetVersionExA: the version a program without a compatibility manifest sees.
#include <windows.h>

#include <cstring>

#include "emulated_machine.h"

extern "C" BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
  if (lpVersionInformation == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  OSVERSIONINFOA& info = *lpVersionInformation;
  std::memset(info.szCSDVersion, 0, sizeof info.szCSDVersion);
  info.dwPlatformId = win32emu::PlatformId();
  if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
    // Windows 98 Second Edition, 4.10.2222 A; that family repeats major and minor in the high word.
    info.dwMajorVersion = 4;
    info.dwMinorVersion = 10;
    info.dwBuildNumber = 0x040A08AE;
    std::strcpy(info.szCSDVersion, " A");
  } else {
    // Windows 8 and later report 6.2.9200 to programs that do not declare themselves compatible.
    info.dwMajorVersion = 6;
    info.dwMinorVersion = 2;
    info.dwBuildNumber = 9200;
  }
  return TRUE;
}
