#include "text.h"

namespace fakejvm::detail {

namespace {

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one UTF-8 sequence at s; returns its length (at least 1), sets cp, and clears ok when the
// sequence is malformed or uses a form the caller does not accept.
std::size_t decodeSequence(const unsigned char* s, char32_t& cp, bool& ok) {
  const unsigned char c = s[0];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  std::size_t len = 0;
  char32_t min = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    ok = false;
    cp = 0xFFFD;
    return 1;
  }
  for (std::size_t k = 1; k < len; ++k) {
    if (!isContinuation(s[k])) {
      ok = false;
      cp = 0xFFFD;
      return k;
    }
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  if (cp < min) {
    // Overlong; modified UTF-8 allows exactly one: C0 80 for U+0000.
    if (!(len == 2 && cp == 0)) ok = false;
  }
  return len;
}

}  // namespace

std::string toModifiedUtf8(const std::u16string& units) {
  std::string out;
  for (char16_t u : units) {
    if (u == 0) {
      out += static_cast<char>(0xC0);
      out += static_cast<char>(0x80);
    } else {
      appendUtf8(out, u);  // surrogates too, one at a time
    }
  }
  return out;
}

bool fromModifiedUtf8(const char* bytes, std::u16string& out) {
  out.clear();
  bool ok = true;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  while (*s) {
    char32_t cp = 0;
    const std::size_t len = decodeSequence(s, cp, ok);
    if (len == 4) ok = false;  // standard UTF-8 for a supplementary character, not JNI's form
    appendUtf16(out, cp);
    s += len;
  }
  return ok;
}

std::string toUtf8(const std::u16string& units) {
  std::string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    appendUtf8(out, u);
  }
  return out;
}

std::u16string fromUtf8(const std::string& text) {
  std::u16string out;
  bool ok = true;
  const auto* s = reinterpret_cast<const unsigned char*>(text.c_str());
  const auto* end = s + text.size();
  while (s < end) {
    char32_t cp = 0;
    const std::size_t len = decodeSequence(s, cp, ok);
    appendUtf16(out, cp);
    s += len;
  }
  return out;
}

}  // namespace fakejvm::detail
