#include "utf8.h"

namespace win32emu {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Continuation bytes that follow a lead byte; 0 for bytes that cannot start a sequence (continuation
// bytes, the overlong leads C0 and C1, and F5..FF).
unsigned FollowingBytes(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence that starts with the non-ASCII byte at bytes[i]; advances i past the bytes it
// takes and returns the code point, or ~0u for a malformed sequence. The checks follow the order in
// which Windows decides how many bytes a malformed sequence takes.
unsigned DecodeSequence(const unsigned char* bytes, size_t count, size_t& i) {
  const unsigned char lead = bytes[i++];
  unsigned following = FollowingBytes(lead);
  if (following == 0) return ~0u;
  static const unsigned char kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
  unsigned value = lead & kLeadMask[following];
  const auto next = [&](unsigned& into) {
    if (i >= count || !IsContinuation(bytes[i])) return false;
    into = (value << 6) | (bytes[i] & 0x3F);
    return true;
  };
  if (following == 3) {
    if (!next(value)) return ~0u;
    ++i;
    if (value < 0x10) return ~0u;  // overlong four-byte form
    following = 2;
  }
  if (following == 2) {
    unsigned candidate;
    if (!next(candidate)) return ~0u;
    if (candidate >= (0x110000 >> 6)) return ~0u;  // beyond U+10FFFF; the byte is not taken
    value = candidate;
    ++i;
    if (value < 0x20) return ~0u;                                         // overlong three-byte form
    if (value >= (0xD800 >> 6) && value <= (0xDFFF >> 6)) return ~0u;  // a surrogate
  }
  if (!next(value)) return ~0u;
  ++i;
  if (value < 0x80) return ~0u;
  return value;
}

}  // namespace

bool DecodeUtf8(const char* text, size_t count, std::u16string& out) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  bool wellFormed = true;
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count;) {
    if (bytes[i] < 0x80) {
      out.push_back(bytes[i++]);
      continue;
    }
    const unsigned codePoint = DecodeSequence(bytes, count, i);
    if (codePoint == ~0u) {
      wellFormed = false;
      out.push_back(kReplacement);
    } else if (codePoint >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(codePoint));
    }
  }
  return wellFormed;
}

bool EncodeUtf8(const char16_t* units, size_t count, std::string& out) {
  bool wellFormed = true;
  out.reserve(out.size() + count);
  for (size_t i = 0; i < count; ++i) {
    unsigned codePoint = units[i];
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
      wellFormed = false;
      codePoint = kReplacement;
    }
    if (codePoint < 0x80) {
      out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
  }
  return wellFormed;
}

}  // namespace win32emu
