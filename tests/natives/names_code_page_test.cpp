// Names files under one ANSI code page, named by LUMAPIJ_TEST_ACP (1252 or 65001) and set by the test's
// environment: WIN32EMU_ACP for the Win32 layer, the locale of the Wine process under Wine. The names
// text is written in that code page, whole even where one UTF-16 unit takes three bytes, and the file is
// opened by its Unicode name, so a name outside the code page still opens the right file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "names_files.h"
#include "natives_fixture.h"

namespace natives_test {
namespace {

using namespace std::string_literals;

UINT ExpectedCodePage() {
  const char* value = std::getenv("LUMAPIJ_TEST_ACP");
  return value != nullptr ? static_cast<UINT>(std::strtoul(value, nullptr, 10)) : 0;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::u16string Repeat(const std::u16string& piece, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class NamesCodePageTest : public NativesTest {
 protected:
  void SetUp() override {
    NativesTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ExpectedCodePage() == 1252 || ExpectedCodePage() == 65001)
        << "LUMAPIJ_TEST_ACP must name the code page this program runs under (1252 or 65001)";
  }
  bool Utf8() const { return ExpectedCodePage() == 65001; }

  // Sets the names text for the call: in the second request when it is longer than the first buffer.
  void SetNames(const std::u16string& text, const char* operation) {
    if (text.size() < 1023) {
      lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
      return;
    }
    lumapi_ctl_push_status(operation, 35, 1);
    lumapi_ctl_set_names(2, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
  }

  TempFolder folder;
};

// The environment took effect: the ANSI code page is the one this program is meant to run under.
TEST_F(NamesCodePageTest, TheAnsiCodePageIsTheOneNamed) {
#ifdef _WIN32
  EXPECT_EQ(ExpectedCodePage(), GetACP());
#endif
  const WCHAR eAcute[] = {0x00E9};
  char bytes[8] = {};
  const int size = WideCharToMultiByte(CP_ACP, 0, eAcute, 1, bytes, sizeof bytes, nullptr, nullptr);
  if (Utf8()) {
    EXPECT_EQ("\xC3\xA9"s, std::string(bytes, static_cast<size_t>(size > 0 ? size : 0)));
  } else {
    EXPECT_EQ("\xE9"s, std::string(bytes, static_cast<size_t>(size > 0 ? size : 0)));
  }
}

struct ContentCase {
  const char* name;
  std::u16string text;
  std::string cp1252;
  std::string cp65001;
};

// 1500 CJK letters take 4500 bytes in UTF-8, more than two bytes per unit: none of them may be lost.
const ContentCase kContentCases[] = {
    {"Latin", u"Caf\u00e9 \u20ac5\nZ\u00fcrich", "Caf\xE9 \x80" "5\nZ\xFCrich", "Caf\xC3\xA9 \xE2\x82\xAC" "5\nZ\xC3\xBCrich"},
    {"ThreeBytesPerUnit", Repeat(u"\u4e2d", 1500), std::string(1500, '?'), Repeat("\xE4\xB8\xAD", 1500)},
    {"MixedLines", Repeat(u"\u00e9\u6587\n", 600), Repeat("\xE9?\n", 600), Repeat("\xC3\xA9\xE6\x96\x87\n", 600)},
};

TEST_F(NamesCodePageTest, TheNamesTextIsWrittenWholeInTheAnsiCodePage) {
  for (const auto& [native, operation] : {std::pair{"neGetConnectionNames", "eGetConnectionNames"},
                                          std::pair{"neGetInterfaceNames", "eGetInterfaceNames"}}) {
    for (const ContentCase& c : kContentCases) {
      SCOPED_TRACE(std::string(native) + " " + c.name);
      lumapi_ctl_reset();
      SetNames(c.text, operation);
      const std::u16string fileName = folder.Name(u"names.txt");
      const jint status = std::string(native) == "neGetConnectionNames"
                              ? Call(native, {String(fileName)})
                              : Call(native, {String(u"x"), String(fileName)});
      EXPECT_EQ(0, status);
      EXPECT_EQ(AsTextModeFile(Utf8() ? c.cp65001 : c.cp1252),
                ReadBytes(folder.path() / "names.txt").value_or("(no file)"));
    }
  }
}

// Greek and CJK letters, outside code page 1252: the file gets exactly this name, under either code page.
TEST_F(NamesCodePageTest, AFileNameOutsideTheCodePageOpensThatFile) {
  const std::u16string name = u"\u0394\u03bf\u03ba\u03b9\u03bc\u03ae-\u4e2d\u6587.txt";
  const std::u16string text = u"Home";
  const std::u16string other = u"\u03b1\u03b2.txt";

  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
  EXPECT_EQ(0, Call("neGetConnectionNames", {String(folder.Name(name))}));
  lumapi_ctl_set_names(1, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()));
  EXPECT_EQ(0, Call("neGetInterfaceNames", {String(u"x"), String(folder.Name(other))}));

  EXPECT_EQ((std::vector<std::u16string>{name, other}), folder.Entries());
  EXPECT_EQ("Home", ReadBytes(folder.path() / name).value_or("(no file)"));
  EXPECT_EQ("Home", ReadBytes(folder.path() / other).value_or("(no file)"));
}

}  // namespace
}  // namespace natives_test
