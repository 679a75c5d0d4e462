// The emulated machine set up through the environment as a UTF-8 Windows 98 (host only; see
// CMakeLists.txt for the settings).
#include <gtest/gtest.h>

#include "test_support.h"

namespace win32emu_test {
namespace {

TEST(MachineSettingsTest, TheAnsiCodePageIsUtf8) {
  WCHAR units[4];
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xC3\xA9", -1, units, 4), 2);
  EXPECT_EQ(WideString(units, 2), Wide(std::u16string(u"\u00E9\0", 2)));
  char bytes[8];
  const WideString text = Wide(u"\u20AC");
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, text.data(), 1, bytes, 8, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(bytes, 3), "\xE2\x82\xAC");
}

TEST(MachineSettingsTest, ThePlatformIsTheWindows98Family) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
  EXPECT_EQ(info.dwMajorVersion, 4u);
  EXPECT_EQ(info.dwMinorVersion, 10u);
}

// A registry file of the ANSI code page is read as UTF-8 text, and values come back as UTF-8.
TEST(MachineSettingsTest, RegistryTextFollowsTheAnsiCodePage) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvex\\Win32EmuUtf8", 0, KEY_READ, &key), ERROR_SUCCESS);
  char data[16];
  DWORD size = sizeof data;
  ASSERT_EQ(RegQueryValueExA(key, "Caf\xC3\xA9", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::string(data, size), std::string("\xE2\x82\xAC\0", 4));
  RegCloseKey(key);
}

}  // namespace
}  // namespace win32emu_test
