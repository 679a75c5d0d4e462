// Windows-1252 (Western European), the default ANSI code page: its 256 bytes as UTF-16 and back,
// with Windows' best-fit characters and default character.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace win32emu {

struct BestFit {
  char16_t unit;
  unsigned char byte;
};
extern const BestFit kCodePage1252BestFit[];
extern const size_t kCodePage1252BestFitCount;

// Every byte is defined: 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for U+0081 and so on, as on Windows.
void Decode1252(const char* bytes, size_t count, std::u16string& out);
// The same into `out`, which has room for `count` units: one unit per byte.
void Decode1252(const char* bytes, size_t count, char16_t* out);

// A unit the code page cannot hold becomes its best-fit byte (unless `bestFit` is false) or
// `defaultChar`; `usedDefault` tells whether the default character was needed. Each unit of a
// surrogate pair counts as one unit that cannot be held.
void Encode1252(const char16_t* units, size_t count, bool bestFit, char defaultChar, std::string& out,
                bool& usedDefault);

}  // namespace win32emu
