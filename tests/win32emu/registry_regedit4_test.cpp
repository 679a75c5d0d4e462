// Reading the registry prepared by registry_v4.reg (a "REGEDIT4" file with lines that are skipped,
// values and keys that are deleted again).
#include <gtest/gtest.h>

#include <string>

#include "registry_reader.h"

namespace win32emu_test {
namespace {

const char kTestKey[] = "SOFTWARE\\Korvex\\Win32EmuTest4";

TEST(RegistryRegedit4Test, GoodLinesAroundMalformedOnesAreRead) {
  OpenedKey key(HKEY_LOCAL_MACHINE, kTestKey);
  ASSERT_EQ(key.status(), ERROR_SUCCESS);
  struct Case {
    const char* name;
    LONG status;
    std::string bytes;
  };
  const Case cases[] = {
      {"InstallPath", ERROR_SUCCESS, std::string("C:\\Korvex\0", 10)},
      {"AfterGarbage", ERROR_SUCCESS, std::string("still read\0", 11)},
      {"Components", ERROR_SUCCESS, std::string("LUMAPIJ\0", 8)},
      {"BadDword", ERROR_FILE_NOT_FOUND, ""},
      {"TooLong", ERROR_FILE_NOT_FOUND, ""},
      {"Deleted", ERROR_FILE_NOT_FOUND, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadValue value = QueryValue(key.get(), c.name);
    EXPECT_EQ(value.status, c.status);
    if (c.status == ERROR_SUCCESS) {
      EXPECT_EQ(value.bytes, c.bytes);
    }
  }
}

TEST(RegistryRegedit4Test, ADeletedKeyIsGone) {
  OpenedKey doomed(HKEY_LOCAL_MACHINE, "SOFTWARE\\Korvex\\Win32EmuTest4\\Doomed");
  EXPECT_EQ(doomed.status(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace win32emu_test
