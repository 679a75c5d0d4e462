#include "code_page_1252.h"

#include <algorithm>

namespace win32emu {
namespace {

// Bytes 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t UnitOf(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

// The byte that stands exactly for `unit`, or -1.
int ExactByte(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) return 0x80 + i;
  }
  return -1;
}

int BestFitByte(char16_t unit) {
  const BestFit* end = kCodePage1252BestFit + kCodePage1252BestFitCount;
  const BestFit* found = std::lower_bound(kCodePage1252BestFit, end, unit,
                                          [](const BestFit& entry, char16_t u) { return entry.unit < u; });
  return found != end && found->unit == unit ? found->byte : -1;
}

}  // namespace

void Decode1252(const char* bytes, size_t count, std::u16string& out) {
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) out.push_back(UnitOf(static_cast<unsigned char>(bytes[i])));
}

void Decode1252(const char* bytes, size_t count, char16_t* out) {
  for (size_t i = 0; i < count; ++i) out[i] = UnitOf(static_cast<unsigned char>(bytes[i]));
}

void Encode1252(const char16_t* units, size_t count, bool bestFit, char defaultChar, std::string& out,
                bool& usedDefault) {
  usedDefault = false;
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    int byte = ExactByte(units[i]);
    if (byte < 0 && bestFit) byte = BestFitByte(units[i]);
    if (byte < 0) {
      usedDefault = true;
      out.push_back(defaultChar);
    } else {
      out.push_back(static_cast<char>(byte));
    }
  }
}

}  // namespace win32emu
