// Text between the ANSI code page (Windows-1252 here) and UTF-16, in buffers sized as the callers size
// them: ANSI length + 1 units one way, (UTF-16 length + 1) * 2 bytes the other.
#include <windows.h>

#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "binding/jni_helpers.h"

namespace {

constexpr WCHAR kUnitGuard = 0xA5A5;
constexpr char kByteGuard = '\x5A';
constexpr size_t kGuardSize = 8;

// These cases hold for Windows-1252 only; the code page of the machine is checked by one conversion.
bool AnsiIs1252() {
  WCHAR unit[2] = {};
  return MultiByteToWideChar(CP_ACP, 0, "\x80", -1, unit, 2) == 2 && unit[0] == 0x20AC;
}

struct Pair {
  const char* name;
  std::string ansi;
  std::u16string wide;
};

const Pair kPairs[] = {
    {"empty", "", u""},
    {"ASCII", "interface 3", u"interface 3"},
    {"accented", "\xE9t\xE9 \xC0 Z\xFCrich", u"\u00E9t\u00E9 \u00C0 Z\u00FCrich"},
    {"the 0x80 row", "\x80 \x8A\x9F", u"\u20AC \u0160\u0178"},
};

TEST(TextConversionTest, AnsiToWideFillsABufferOfLengthPlusOneUnits) {
  ASSERT_TRUE(AnsiIs1252()) << "the ANSI code page is not Windows-1252";
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.name);
    const int capacity = lstrlenA(p.ansi.c_str()) + 1;
    std::vector<WCHAR> buffer(static_cast<size_t>(capacity) + kGuardSize, kUnitGuard);
    WCHAR* const result = AnsiToWide(buffer.data(), p.ansi.c_str(), capacity);
    EXPECT_EQ(buffer.data(), result);
    EXPECT_EQ(p.wide, std::u16string(reinterpret_cast<const char16_t*>(result)));
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) ASSERT_EQ(kUnitGuard, buffer[i]);
  }
}

TEST(TextConversionTest, WideToAnsiFillsABufferOfTwiceLengthPlusOneBytes) {
  ASSERT_TRUE(AnsiIs1252()) << "the ANSI code page is not Windows-1252";
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.name);
    const WCHAR* const source = reinterpret_cast<const WCHAR*>(p.wide.c_str());
    const int capacity = (lstrlenW(source) + 1) * 2;
    std::vector<char> buffer(static_cast<size_t>(capacity) + kGuardSize, kByteGuard);
    char* const result = WideToAnsi(buffer.data(), source, capacity);
    EXPECT_EQ(buffer.data(), result);
    EXPECT_EQ(p.ansi, std::string(result));
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) ASSERT_EQ(kByteGuard, buffer[i]);
  }
}

// A buffer too small for the text: still a terminated string inside it, never more than it holds.
TEST(TextConversionTest, WideToAnsiIntoTooSmallABufferStaysInsideIt) {
  ASSERT_TRUE(AnsiIs1252()) << "the ANSI code page is not Windows-1252";
  const std::u16string text = u"abcdef";
  for (int capacity = 1; capacity <= 7; ++capacity) {
    SCOPED_TRACE(capacity);
    std::vector<char> buffer(static_cast<size_t>(capacity) + kGuardSize, kByteGuard);
    WideToAnsi(buffer.data(), reinterpret_cast<const WCHAR*>(text.c_str()), capacity);
    const std::string result(buffer.data(), strnlen(buffer.data(), static_cast<size_t>(capacity)));
    ASSERT_LT(result.size(), static_cast<size_t>(capacity)) << "not terminated inside the buffer";
    EXPECT_EQ(std::string("abcdef").substr(0, static_cast<size_t>(capacity - 1)), result);
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) ASSERT_EQ(kByteGuard, buffer[i]);
  }
}

}  // namespace
