// The registry file reader's own reports: which lines it skips and why, and files it refuses (host
// only; under Wine, regedit reads the fixtures).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "registry_file.h"

namespace win32emu {
namespace {

struct Outcome {
  bool accepted;
  std::vector<size_t> skippedLines;
  RegistryTree tree;
};

Outcome Read(const std::string& text) {
  Outcome outcome;
  outcome.accepted = ReadRegistryFile(text, outcome.tree, [&](size_t line, const std::string& problem) {
    EXPECT_FALSE(problem.empty());
    outcome.skippedLines.push_back(line);
  });
  return outcome;
}

const RegistryValue* ValueAt(const RegistryTree& tree, std::u16string_view key, std::u16string_view name) {
  const RegistryKey* current = &tree.Root(RegistryRoot::LocalMachine);
  for (const auto& component : SplitKeyPath(key)) {
    current = current->Subkey(component);
    if (current == nullptr) return nullptr;
  }
  return current->Value(name);
}

TEST(RegistryFileTest, MalformedLinesAreReportedWithTheirNumbersAndSkipped) {
  const Outcome outcome = Read(
      "REGEDIT4\n"                      // 1
      "\"Outside\"=\"no key yet\"\n"    // 2: no key
      "[HKEY_LOCAL_MACHINE\\Test]\n"    // 3
      "garbage\n"                       // 4
      "\"Good\"=\"yes\"\n"              // 5
      "\"NoEquals\" \"x\"\n"            // 6
      "\"Open\"=\"unterminated\n"       // 7
      "\"Type\"=quad:1\n"               // 8
      "\"Hex\"=hex:1,2,300\n"           // 9
      "\"Dword\"=dword:\n"              // 10
      "; a comment\n"                   // 11
      "[ HKEY_LOCAL_MACHINE\\Spaced]\n" // 12: a key name may not start with a blank
      "[HKEY_NOWHERE\\Test]\n"          // 13
      "\"Lost\"=\"under no key\"\n"     // 14
      "[HKEY_LOCAL_MACHINE\\Test]\n"    // 15
      "\"Last\"=dword:1\n");            // 16
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(outcome.skippedLines, (std::vector<size_t>{2, 4, 6, 7, 8, 9, 10, 12, 13, 14}));
  EXPECT_NE(ValueAt(outcome.tree, u"Test", u"Good"), nullptr);
  EXPECT_NE(ValueAt(outcome.tree, u"Test", u"Last"), nullptr);
  EXPECT_EQ(ValueAt(outcome.tree, u"Test", u"Open"), nullptr);
}

TEST(RegistryFileTest, AFileWithoutAHeaderIsRefusedWhole) {
  for (const char* text : {"[HKEY_LOCAL_MACHINE\\Test]\n\"A\"=\"b\"\n", "REGEDIT4 \n[HKEY_LOCAL_MACHINE\\Test]\n",
                           "REGEDIT\n[HKEY_LOCAL_MACHINE\\Test]\n", ""}) {
    SCOPED_TRACE(text);
    const Outcome outcome = Read(text);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.skippedLines, (std::vector<size_t>{1}));
    EXPECT_EQ(outcome.tree.Root(RegistryRoot::LocalMachine).Subkey(u"Test"), nullptr);
  }
}

TEST(RegistryFileTest, AHexListThatIsCutOffDropsItsValueOnly) {
  const Outcome outcome = Read(
      "REGEDIT4\r\n"
      "[HKEY_LOCAL_MACHINE\\Test]\r\n"
      "\"Cut\"=hex:01,\\\r\n"
      "[HKEY_LOCAL_MACHINE\\Other]\r\n"
      "\"After\"=\"read\"\r\n");
  EXPECT_EQ(outcome.skippedLines, (std::vector<size_t>{3}));
  EXPECT_EQ(ValueAt(outcome.tree, u"Test", u"Cut"), nullptr);
  EXPECT_NE(ValueAt(outcome.tree, u"Other", u"After"), nullptr) << "the line after the cut is read as itself";
}

TEST(RegistryFileTest, AUtf16FileIsReadAsUtf16) {
  const std::u16string text = u"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Test]\r\n"
                              u"\"Name\"=\"\u20AC\"\r\n\"Hex\"=hex(1):41,00\r\n";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const Outcome outcome = Read(bytes);
  ASSERT_TRUE(outcome.accepted);
  const RegistryValue* name = ValueAt(outcome.tree, u"Test", u"Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->data, (std::vector<BYTE>{0xAC, 0x20, 0, 0}));
  // In a UTF-16 file, hex string data is UTF-16 already and gets a terminator unit.
  const RegistryValue* hex = ValueAt(outcome.tree, u"Test", u"Hex");
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->data, (std::vector<BYTE>{0x41, 0, 0, 0}));
}

}  // namespace
}  // namespace win32emu
