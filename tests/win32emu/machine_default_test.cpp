// The emulated machine's settings when the environment names none (host only: these settings belong
// to the emulation).
#include <gtest/gtest.h>

#include "test_support.h"

namespace win32emu_test {
namespace {

TEST(MachineDefaultTest, TheAnsiCodePageIs1252) {
  WCHAR units[4];
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80\xE9", 2, units, 4), 2);
  EXPECT_EQ(WideString(units, 2), Wide(u"\u20AC\u00E9"));
  char bytes[4];
  const WideString euro = Wide(u"\u20AC");
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, euro.data(), 1, bytes, 4, nullptr, nullptr), 1);
  EXPECT_EQ(bytes[0], '\x80');
}

TEST(MachineDefaultTest, ThePlatformIsNt) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

TEST(MachineDefaultTest, TheRegistryIsEmpty) {
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

}  // namespace
}  // namespace win32emu_test
