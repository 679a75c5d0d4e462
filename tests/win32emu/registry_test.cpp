// Reading the registry prepared by registry_v5.reg (a "Version 5.00" file).
#include <gtest/gtest.h>

#include <string>

#include "registry_reader.h"

namespace win32emu_test {
namespace {

const char kTestKey[] = "SOFTWARE\\Korvex\\Win32EmuTest";

struct ValueCase {
  const char* name;
  DWORD type;
  std::string bytes;
};

TEST(RegistryTest, ValuesReadBackWithTheirTypeAndData) {
  OpenedKey key(HKEY_LOCAL_MACHINE, kTestKey);
  ASSERT_EQ(key.status(), ERROR_SUCCESS);
  const ValueCase cases[] = {
      {"", REG_SZ, std::string("default text\0", 13)},
      {nullptr, REG_SZ, std::string("default text\0", 13)},
      {"Escapes", REG_SZ, std::string("C:\\Program Files\\Korvex \"Airvane\"\0", 34)},
      {"Level", REG_DWORD, std::string("\x2A\0\0\0", 4)},
      {"LEVEL", REG_DWORD, std::string("\x2A\0\0\0", 4)},
      {"Raw", REG_BINARY, "ABC"},  // binary data keeps its exact length: text without a terminator
      {"Spread", REG_BINARY, "\x01\x02\x03\x04"},
      // String data written as hex gets a terminator when the import finds none, and keeps the zero
      // inside it: a reader that stops at the first zero sees "A".
      {"HexString", REG_SZ, std::string("A\0B\0", 4)},
      {"ExpandHex", REG_EXPAND_SZ, std::string("%A%\0", 4)},
      {"Empty", REG_SZ, std::string("\0", 1)},
      {"Spaced", REG_SZ, std::string("around the equals sign\0", 23)},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null name)");
    const ReadValue value = QueryValue(key.get(), c.name);
    ASSERT_EQ(value.status, ERROR_SUCCESS);
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.bytes, c.bytes);
  }
}

TEST(RegistryTest, KeysAreFoundWhateverTheCaseOfTheirPath) {
  for (const char* path : {"SOFTWARE\\Korvex\\Win32EmuTest", "software\\korvex\\WIN32EMUTEST",
                           "Software\\Korvex\\Win32EmuTest\\Child", "SOFTWARE\\\\Korvex\\Win32EmuTest"}) {
    SCOPED_TRACE(path);
    OpenedKey key(HKEY_LOCAL_MACHINE, path);
    EXPECT_EQ(key.status(), ERROR_SUCCESS);
  }
}

TEST(RegistryTest, SubkeysOpenRelativeToAnOpenKey) {
  OpenedKey parent(HKEY_LOCAL_MACHINE, kTestKey);
  ASSERT_EQ(parent.status(), ERROR_SUCCESS);
  OpenedKey child(parent.get(), "child");
  ASSERT_EQ(child.status(), ERROR_SUCCESS);
  EXPECT_EQ(QueryValue(child.get(), "Name").bytes, std::string("child\0", 6));
  OpenedKey same(parent.get(), "");
  ASSERT_EQ(same.status(), ERROR_SUCCESS);
  EXPECT_EQ(QueryValue(same.get(), "Level").type, static_cast<DWORD>(REG_DWORD));
}

TEST(RegistryTest, CurrentUserHasItsOwnKeys) {
  OpenedKey user(HKEY_CURRENT_USER, "Software\\Korvex\\Win32EmuTest");
  ASSERT_EQ(user.status(), ERROR_SUCCESS);
  EXPECT_EQ(QueryValue(user.get(), "User").bytes, std::string("user value\0", 11));
  EXPECT_EQ(QueryValue(user.get(), "Level").status, ERROR_FILE_NOT_FOUND);
}

TEST(RegistryTest, MissingKeysAndValuesAreNotFound) {
  OpenedKey missing(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvex\\Win32EmuTest\\NoSuchKey");
  EXPECT_EQ(missing.status(), ERROR_FILE_NOT_FOUND);
  OpenedKey key(HKEY_LOCAL_MACHINE, kTestKey);
  ASSERT_EQ(key.status(), ERROR_SUCCESS);
  EXPECT_EQ(QueryValue(key.get(), "NoSuchValue").status, ERROR_FILE_NOT_FOUND);
  OpenedKey leadingBackslash(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Korvex\\Win32EmuTest");
  EXPECT_EQ(leadingBackslash.status(), ERROR_BAD_PATHNAME);
}

// A buffer that is too small gets ERROR_MORE_DATA and the size the data needs.
TEST(RegistryTest, ASmallBufferIsToldTheNeededSize) {
  OpenedKey key(HKEY_LOCAL_MACHINE, kTestKey);
  ASSERT_EQ(key.status(), ERROR_SUCCESS);
  struct Case {
    const char* name;
    DWORD capacity;
    DWORD needed;
  };
  for (const Case& c : {Case{"Escapes", 33, 34}, Case{"Escapes", 0, 34}, Case{"Level", 3, 4}, Case{"Raw", 2, 3}}) {
    SCOPED_TRACE(c.name);
    BYTE buffer[64];
    DWORD size = c.capacity;
    DWORD type = REG_NONE;
    EXPECT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, &type, buffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, c.needed);
  }
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key.get(), "Escapes", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 34u);
  BYTE buffer[4];
  EXPECT_EQ(RegQueryValueExA(key.get(), "Level", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
}

// Asking for the 32-bit view, as a 64-bit program reads what a 32-bit installer wrote: accepted
// everywhere, and where there is one view (a 32-bit program, the emulation) it reads what any open reads.
// Under 64-bit Wine the runner writes the fixture into both views, so the same values are found.
TEST(RegistryTest, TheThirtyTwoBitViewCanBeAskedFor) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0, KEY_READ | KEY_WOW64_32KEY, &key), ERROR_SUCCESS);
  const ReadValue value = QueryValue(key, "Escapes");
  EXPECT_EQ(value.status, ERROR_SUCCESS);
  EXPECT_EQ(value.bytes, std::string("C:\\Program Files\\Korvex \"Airvane\"\0", 34));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvex\\Win32EmuTest\\NoSuchKey", 0,
                          KEY_READ | KEY_WOW64_32KEY, &key),
            ERROR_FILE_NOT_FOUND);
}

TEST(RegistryTest, AClosedKeyCannotBeUsedOrClosedAgain) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "closing a root key does nothing";
}

}  // namespace
}  // namespace win32emu_test
