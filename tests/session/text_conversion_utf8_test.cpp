// WideToAnsi when the ANSI code page is UTF-8, which needs up to three bytes for one UTF-16 unit: the
// buffer that the callers size ((UTF-16 length + 1) * 2 bytes) may be too small, and the text is then cut
// after the last whole character that fits, always terminated inside the buffer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "binding/jni_helpers.h"

namespace {

constexpr char kByteGuard = '\x5A';
constexpr size_t kGuardSize = 8;

bool AnsiIsUtf8() {
  WCHAR unit[2] = {};
  return MultiByteToWideChar(CP_ACP, 0, "\xE2\x82\xAC", -1, unit, 2) == 2 && unit[0] == 0x20AC;
}

#define EURO "\xE2\x82\xAC"
#define GRIN "\xF0\x9F\x98\x80"  // U+1F600, a surrogate pair in UTF-16

struct Case {
  const char* name;
  std::u16string text;
  int capacity;  // 0: the callers' sizing, (length + 1) * 2
  std::string expected;
};

const Case kCases[] = {
    {"ASCII fits", u"abc", 0, "abc"},
    {"one euro fits", u"a\u20AC", 0, "a" EURO},
    {"a euro and a pair fill the buffer exactly", u"\u20AC\U0001F600", 0, EURO GRIN},
    {"pairs fit", u"\U0001F600\U0001F600\U0001F600", 0, GRIN GRIN GRIN},
    {"four euros: the fourth is cut", u"\u20AC\u20AC\u20AC\u20AC", 0, EURO EURO EURO},
    {"six euros: two are cut", u"\u20AC\u20AC\u20AC\u20AC\u20AC\u20AC", 0, EURO EURO EURO EURO},
    {"a pair is never split", u"\u20AC\u20AC\U0001F600", 0, EURO EURO},
    {"no whole character fits", u"\u20AC", 3, ""},
    {"room for the terminator only", u"abc", 1, ""},
    {"a cut after ASCII", u"ab\u20AC", 5, "ab"},
};

TEST(TextConversionUtf8Test, WideToAnsiCutsAtAWholeCharacterInsideTheBuffer) {
  ASSERT_TRUE(AnsiIsUtf8()) << "the ANSI code page is not UTF-8";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const WCHAR* const source = reinterpret_cast<const WCHAR*>(c.text.c_str());
    const int capacity = c.capacity != 0 ? c.capacity : (lstrlenW(source) + 1) * 2;
    std::vector<char> buffer(static_cast<size_t>(capacity) + kGuardSize, kByteGuard);
    EXPECT_EQ(buffer.data(), WideToAnsi(buffer.data(), source, capacity));
    const size_t length = strnlen(buffer.data(), static_cast<size_t>(capacity));
    ASSERT_LT(length, static_cast<size_t>(capacity)) << "not terminated inside the buffer";
    EXPECT_EQ(c.expected, std::string(buffer.data(), length));
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) ASSERT_EQ(kByteGuard, buffer[i]);
  }
}

TEST(TextConversionUtf8Test, AnsiToWideReadsUtf8) {
  ASSERT_TRUE(AnsiIsUtf8()) << "the ANSI code page is not UTF-8";
  const char* const source = "a" EURO GRIN;
  const int capacity = lstrlenA(source) + 1;
  std::vector<WCHAR> buffer(static_cast<size_t>(capacity), 0xA5A5);
  AnsiToWide(buffer.data(), source, capacity);
  EXPECT_EQ(u"a\u20AC\U0001F600", std::u16string(reinterpret_cast<const char16_t*>(buffer.data())));
}

}  // namespace
