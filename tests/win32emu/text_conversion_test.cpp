// Code-page conversions with explicit code pages (1252 and UTF-8), so that the same expectations hold
// under Wine whatever its ANSI code page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_page_1252.h"
#include "test_support.h"

namespace win32emu_test {
namespace {

WideString ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0) {
  const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  WideString out(static_cast<size_t>(needed > 0 ? needed : 0), 0);
  if (needed > 0) {
    EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), &out[0], needed),
              needed);
  }
  return out;
}

std::string ToNarrow(UINT codePage, const WideString& units, DWORD flags = 0, const char* defaultChar = nullptr,
                     BOOL* usedDefault = nullptr) {
  const int needed = WideCharToMultiByte(codePage, flags, units.data(), static_cast<int>(units.size()), nullptr, 0,
                                         defaultChar, usedDefault);
  std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0) {
    EXPECT_EQ(WideCharToMultiByte(codePage, flags, units.data(), static_cast<int>(units.size()), &out[0], needed,
                                  defaultChar, usedDefault),
              needed);
  }
  return out;
}

struct ToWideCase {
  const char* name;
  UINT codePage;
  std::string bytes;
  std::u16string expected;
};

TEST(MultiByteToWideCharTest, ConvertsAsWindowsDoes) {
  const ToWideCase cases[] = {
      {"1252 ASCII and Latin-1", 1252, "A\xE9\xFF", u"A\u00E9\u00FF"},
      {"1252 0x80..0x9F", 1252,
       "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
       "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F",
       u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
       u"\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178"},
      {"1252 undefined bytes map to C1 controls", 1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {"UTF-8 two bytes", CP_UTF8, "\xC3\xA9", u"\u00E9"},
      {"UTF-8 three bytes", CP_UTF8, "\xE2\x82\xAC", u"\u20AC"},
      {"UTF-8 four bytes become a surrogate pair", CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"UTF-8 highest code point", CP_UTF8, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"UTF-8 stray continuation byte", CP_UTF8, "a\x80z", u"a\uFFFDz"},
      {"UTF-8 overlong two-byte lead", CP_UTF8, "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"UTF-8 sequence cut by an ASCII byte", CP_UTF8, "\xE2\x82" "A", u"\uFFFD" u"A"},
      {"UTF-8 sequence cut by the end", CP_UTF8, "x\xE2\x82", u"x\uFFFD"},
      {"UTF-8 four-byte sequence cut by the end", CP_UTF8, "\xF0\x9F\x98", u"\uFFFD"},
      {"UTF-8 encoded surrogate", CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD"},
      {"UTF-8 beyond U+10FFFF", CP_UTF8, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"UTF-8 overlong three-byte form", CP_UTF8, "\xE0\x80\x80", u"\uFFFD\uFFFD"},
      {"UTF-8 bytes that never start a sequence", CP_UTF8, "\xFF\xFE", u"\uFFFD\uFFFD"},
      {"UTF-8 valid then cut", CP_UTF8, "\xE2\x82\xAC\xC3", u"\u20AC\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToWide(c.codePage, c.bytes), Wide(c.expected));
  }
}

TEST(MultiByteToWideCharTest, InvalidCharactersFailOnlyWhenAskedTo) {
  WCHAR buffer[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3\xA9", 3, buffer, 8), 2);
  EXPECT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, "\x81", 1, buffer, 8), 1);
}

TEST(MultiByteToWideCharTest, LengthsAndCapacitiesFollowWindowsRules) {
  WCHAR buffer[8];
  // -1: the source ends at its terminator, which is converted and counted too.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, buffer, 8), 4);
  EXPECT_EQ(WideString(buffer, 4), Wide(std::u16string(u"abc\0", 4)));
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9", -1, buffer, 8), 2);
  // Capacity 0 asks for the count.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", -1, nullptr, 0), 3);
  // Exactly enough room, and one unit too little.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, buffer, 3), 3);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, buffer, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA9\xC3\xA9", 4, buffer, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(MultiByteToWideCharTest, RefusesInvalidArguments) {
  WCHAR buffer[8];
  struct Case {
    const char* name;
    UINT codePage;
    DWORD flags;
    const char* source;
    int length;
    WCHAR* destination;
    int capacity;
    DWORD error;
  };
  const Case cases[] = {
      {"zero length", 1252, 0, "abc", 0, buffer, 8, ERROR_INVALID_PARAMETER},
      {"no source", 1252, 0, nullptr, -1, buffer, 8, ERROR_INVALID_PARAMETER},
      {"capacity without a buffer", 1252, 0, "abc", -1, nullptr, 8, ERROR_INVALID_PARAMETER},
      {"unknown code page", 12345, 0, "abc", -1, buffer, 8, ERROR_INVALID_PARAMETER},
      {"unknown flag", 1252, 0x1000, "abc", -1, buffer, 8, ERROR_INVALID_FLAGS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.source, c.length, c.destination, c.capacity), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

struct ToNarrowCase {
  const char* name;
  UINT codePage;
  std::u16string units;
  std::string expected;
  BOOL usedDefault;  // for code page 1252 only
};

TEST(WideCharToMultiByteTest, ConvertsAsWindowsDoes) {
  const ToNarrowCase cases[] = {
      {"1252 exact", 1252, u"A\u20AC\u0081\u00FF", "A\x80\x81\xFF", FALSE},
      {"1252 exact 0x80..0x9F", 1252,
       u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
       u"\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178",
       "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
       "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F",
       FALSE},
      {"1252 best fit", 1252, u"\u0100\u0141\u2212\u3000\uFF21", "AL- A", FALSE},
      {"1252 default character", 1252, u"\u4E2D\u263A\u0080", "???", TRUE},
      {"1252 surrogate pair", 1252, u"\U0001F600", "??", TRUE},
      {"UTF-8 two and three bytes", CP_UTF8, u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", FALSE},
      {"UTF-8 surrogate pair", CP_UTF8, u"\U0001F600", "\xF0\x9F\x98\x80", FALSE},
      {"UTF-8 lone high surrogate", CP_UTF8, std::u16string(u"x\xD800y"), "x\xEF\xBF\xBDy", FALSE},
      {"UTF-8 lone low surrogate", CP_UTF8, std::u16string(u"\xDC00"), "\xEF\xBF\xBD", FALSE},
      {"UTF-8 reversed pair", CP_UTF8, std::u16string(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD", FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.codePage == 1252) {
      BOOL usedDefault = 7;
      EXPECT_EQ(ToNarrow(c.codePage, Wide(c.units), 0, nullptr, &usedDefault), c.expected);
      EXPECT_EQ(usedDefault, c.usedDefault);
    } else {
      EXPECT_EQ(ToNarrow(c.codePage, Wide(c.units)), c.expected);
    }
  }
}

TEST(WideCharToMultiByteTest, DefaultCharacterAndBestFitCanBeChosen) {
  const WideString units = Wide(u"a\u4E2D\u0100");
  BOOL usedDefault = FALSE;
  EXPECT_EQ(ToNarrow(1252, units, 0, "*", &usedDefault), "a*A");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(ToNarrow(1252, units, WC_NO_BEST_FIT_CHARS, nullptr, &usedDefault), "a??");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(ToNarrow(1252, Wide(u"\u0100"), 0, nullptr, &usedDefault), "A");
  EXPECT_FALSE(usedDefault) << "a best-fit character is not the default character";
}

TEST(WideCharToMultiByteTest, UnpairedSurrogatesFailOnlyWhenAskedTo) {
  const WideString lone = Wide(std::u16string(u"a\xD800"));
  char buffer[8];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone.data(), 2, buffer, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone.data(), 2, buffer, 8, nullptr, nullptr), 4);
}

TEST(WideCharToMultiByteTest, LengthsAndCapacitiesFollowWindowsRules) {
  const WideString text = Wide(std::u16string(u"\u00E9t\u00E9\0", 4));
  char buffer[8];
  EXPECT_EQ(WideCharToMultiByte(1252, 0, text.data(), -1, buffer, 8, nullptr, nullptr), 4);
  EXPECT_EQ(std::string(buffer, 4), std::string("\xE9t\xE9\0", 4));
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, nullptr, 0, nullptr, nullptr), 6);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), 3, buffer, 5, nullptr, nullptr), 5);
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), -1, buffer, 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, text.data(), 3, buffer, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, text.data(), 0, buffer, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Every UTF-16 unit outside the surrogates goes to the byte that decodes back to it, else to its
// best-fit byte, else to the default character. Under Wine this checks the layer's best-fit table
// against Windows' own conversion; on the host it checks that the conversion uses that table.
TEST(WideCharToMultiByteTest, CodePage1252MapsEveryUnitAsTheBestFitTableSays) {
  WCHAR decoded[256];
  char bytes[256];
  for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
  ASSERT_EQ(MultiByteToWideChar(1252, 0, bytes, 256, decoded, 256), 256);
  std::vector<int> expected(0x10000, -1);
  for (int b = 255; b >= 0; --b) expected[static_cast<char16_t>(decoded[b])] = b;
  for (size_t i = 0; i < win32emu::kCodePage1252BestFitCount; ++i) {
    const auto& entry = win32emu::kCodePage1252BestFit[i];
    ASSERT_EQ(expected[entry.unit], -1) << "best-fit entry for a unit the code page holds: " << entry.unit;
    expected[entry.unit] = entry.byte;
  }
  int mismatches = 0;
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const WCHAR source = static_cast<WCHAR>(unit);
    char byte = 0;
    BOOL usedDefault = FALSE;
    ASSERT_EQ(WideCharToMultiByte(1252, 0, &source, 1, &byte, 1, nullptr, &usedDefault), 1);
    const int wanted = expected[unit] >= 0 ? expected[unit] : '?';
    const bool wantedDefault = expected[unit] < 0;
    if (static_cast<unsigned char>(byte) != wanted || (usedDefault != FALSE) != wantedDefault) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << std::hex << "U+" << unit << " became 0x" << (static_cast<unsigned>(byte) & 0xFF)
                      << (usedDefault ? " (default)" : "") << ", expected 0x" << wanted;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(TextLengthTest, LengthsOfNarrowAndWideText) {
  const WideString wide = Wide(u"wide");
  EXPECT_EQ(lstrlenA("narrow"), 6);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenW(wide.c_str()), 4);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(wcslen(wide.c_str()), 4u);
}

TEST(TextLengthTest, WcsncpyCopiesAndPadsWithZeros) {
  const WideString source = Wide(u"ab");
  WCHAR destination[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(wcsncpy(destination, source.c_str(), 4), destination);
  EXPECT_EQ(WideString(destination, 5), Wide(std::u16string(u"ab\0\0\x09", 5)));
  WCHAR truncated[3] = {9, 9, 9};
  wcsncpy(truncated, Wide(u"abcdef").c_str(), 2);
  EXPECT_EQ(WideString(truncated, 3), Wide(u"ab\x09"));
}

}  // namespace
}  // namespace win32emu_test
