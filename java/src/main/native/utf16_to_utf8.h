// UTF-16 units (a Java string's, from GetStringChars) to real UTF-8, as the proxy takes every path. JNI's
// GetStringUTFChars gives modified UTF-8 instead (U+0000 as two bytes, a character beyond U+FFFF as two
// three-byte halves), which no file system call reads as the name it is.
#ifndef LUMAPIJ_JAVA_NATIVE_UTF16_TO_UTF8_H
#define LUMAPIJ_JAVA_NATIVE_UTF16_TO_UTF8_H

#include <stddef.h>
#include <stdint.h>

#include <string>

namespace lumapijhost {

// A lone surrogate, which names no character, becomes U+FFFD.
inline std::string Utf16ToUtf8(const uint16_t* units, size_t count) {
  std::string out;
  out.reserve(count * 3);
  for (size_t i = 0; i < count; ++i) {
    uint32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace lumapijhost

#endif  // LUMAPIJ_JAVA_NATIVE_UTF16_TO_UTF8_H
