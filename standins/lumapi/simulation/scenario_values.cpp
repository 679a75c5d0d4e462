#include "scenario_values.h"

#include "utf.h"

namespace lumapi_sim {

namespace {

constexpr size_t kMaxTextUnits = 2000;
constexpr size_t kMaxPayloadBytes = 4096;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Quote(std::string_view text) { return "'" + std::string(text) + "'"; }

bool ParseHexBytes(std::string_view text, size_t maxBytes, std::vector<uint8_t>* bytes, std::string* error) {
  if (text.size() % 2 != 0) {
    *error = "hex: needs an even number of hexadecimal digits";
    return false;
  }
  if (text.size() / 2 > maxBytes) {
    *error = "hex: holds " + std::to_string(text.size() / 2) + " bytes, at most " + std::to_string(maxBytes) +
             " fit";
    return false;
  }
  bytes->clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) {
      *error = "hex: " + Quote(text.substr(i, 2)) + " is not a hexadecimal byte";
      return false;
    }
    bytes->push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return true;
}

bool ParseText(const Token& token, size_t maxUnits, std::u16string* text, std::string* error) {
  if (!Utf8ToUtf16(token.value, text)) {
    *error = "the text is not valid UTF-8";
    return false;
  }
  if (text->size() > maxUnits) {
    *error = "the text has " + std::to_string(text->size()) + " UTF-16 units, at most " +
             std::to_string(maxUnits) + " fit";
    return false;
  }
  return true;
}

bool ParseFlag(std::string_view text, int64_t* value, std::string* error) {
  if (text == "true" || text == "on" || text == "yes" || text == "1") {
    *value = 1;
  } else if (text == "false" || text == "off" || text == "no" || text == "0") {
    *value = 0;
  } else {
    *error = Quote(text) + " is not a flag (true, false, on, off, yes, no, 1, 0)";
    return false;
  }
  return true;
}

bool ParseIpv4(std::string_view text, int64_t* value, std::string* error) {
  uint32_t address = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    int64_t octet = 0;
    std::string ignored;
    const bool dotOk = part == 3 ? end == text.size() : end < text.size() && text[end] == '.';
    if (end == at || end - at > 3 || !dotOk || !ParseInteger(text.substr(at, end - at), 0, 255, &octet, &ignored)) {
      *error = Quote(text) + " is not an IPv4 address (four numbers 0 to 255 joined by dots)";
      return false;
    }
    address = address << 8 | static_cast<uint32_t>(octet);
    at = end + 1;
  }
  *value = address;
  return true;
}

bool ParseNames(const Token& token, std::vector<std::u16string>* names, std::string* error) {
  std::u16string all;
  if (!ParseText(token, kMaxTextUnits, &all, error)) return false;
  names->clear();
  if (all.empty()) return true;
  size_t start = 0;
  for (;;) {
    const size_t bar = all.find(u'|', start);
    names->push_back(all.substr(start, bar == std::u16string::npos ? std::u16string::npos : bar - start));
    if (names->back().size() > ADAPTER_SLOT_UNITS - 1) {
      *error = "adapter name " + std::to_string(names->size()) + " has " + std::to_string(names->back().size()) +
               " units, at most " + std::to_string(ADAPTER_SLOT_UNITS - 1) + " fit";
      return false;
    }
    if (bar == std::u16string::npos) break;
    start = bar + 1;
  }
  if (names->size() > MAX_ADAPTER_NAMES) {
    *error = std::to_string(names->size()) + " adapter names, at most " + std::to_string(MAX_ADAPTER_NAMES) + " fit";
    return false;
  }
  return true;
}

}  // namespace

bool ParseInteger(std::string_view text, int64_t low, int64_t high, int64_t* value, std::string* error) {
  const std::string shown = Quote(text);
  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) {
    *error = shown + " is not a number";
    return false;
  }
  // Far beyond any field's range, and far from overflowing.
  constexpr int64_t kCeiling = int64_t{1} << 40;
  int64_t magnitude = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0 || digit >= base) {
      *error = shown + " is not a number";
      return false;
    }
    magnitude = magnitude * base + digit;
    if (magnitude > kCeiling) magnitude = kCeiling;
  }
  const int64_t number = negative ? -magnitude : magnitude;
  if (number < low || number > high) {
    *error = shown + " is out of range (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    return false;
  }
  *value = number;
  return true;
}

bool ParseDuration(std::string_view text, int64_t maxMs, int64_t* ms, std::string* error) {
  const std::string shown = Quote(text);
  int64_t scale = 1;
  if (text.size() > 2 && text.substr(text.size() - 2) == "ms") {
    text.remove_suffix(2);
  } else if (text.size() > 1 && text.back() == 's') {
    text.remove_suffix(1);
    scale = 1000;
  }
  std::string_view whole = text;
  std::string_view fraction;
  const size_t dot = text.find('.');
  if (dot != std::string_view::npos) {
    whole = text.substr(0, dot);
    fraction = text.substr(dot + 1);
  }
  const auto allDigits = [](std::string_view digits) {
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  if (whole.empty() || !allDigits(whole) || !allDigits(fraction) || (dot != std::string_view::npos && fraction.empty())) {
    *error = shown + " is not a duration (milliseconds, or a number with ms or s: 250, 250ms, 1.5s)";
    return false;
  }
  if (scale == 1 && !fraction.empty()) {
    *error = shown + ": milliseconds are whole; write seconds with s for a fraction (1.5s)";
    return false;
  }
  if (fraction.size() > 3) {
    *error = shown + ": at most three decimals (a millisecond)";
    return false;
  }
  int64_t value = 0;
  for (char c : whole) {
    value = value * 10 + (c - '0');
    if (value > maxMs) break;
  }
  value *= scale;
  int64_t fractionMs = 0;
  for (size_t i = 0; i < 3; ++i) fractionMs = fractionMs * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (scale == 1000) value += fractionMs;
  if (value > maxMs) {
    *error = shown + " is longer than " + std::to_string(maxMs) + " ms";
    return false;
  }
  *ms = value;
  return true;
}

bool ParseFieldValue(const RecordField& field, const Token& token, FieldValue* value, std::string* error) {
  const std::string& text = token.value;
  const bool textual = field.kind == FieldKind::Text || field.kind == FieldKind::Names || field.kind == FieldKind::Data;
  if (token.quoted && !textual) {
    *error = std::string(field.name) + " takes no quoted text";
    return false;
  }
  std::string why;
  bool ok = true;
  switch (field.kind) {
    case FieldKind::Int32:
      ok = ParseInteger(text, INT32_MIN, UINT32_MAX, &value->number, &why);
      break;
    case FieldKind::Handle:
      if (text == "active") {
        value->activeHandle = true;
      } else {
        ok = ParseInteger(text, INT32_MIN, UINT32_MAX, &value->number, &why);
        if (!ok) why += "; a handle is a number or 'active'";
      }
      break;
    case FieldKind::Flag:
      ok = ParseFlag(text, &value->number, &why);
      break;
    case FieldKind::Byte:
      ok = ParseInteger(text, -128, 255, &value->number, &why);
      break;
    case FieldKind::Word:
      ok = ParseInteger(text, 0, 65535, &value->number, &why);
      break;
    case FieldKind::Ipv4:
      ok = ParseIpv4(text, &value->number, &why);
      break;
    case FieldKind::Text:
      ok = ParseText(token, kMaxTextUnits, &value->text, &why);
      break;
    case FieldKind::Names:
      ok = ParseNames(token, &value->names, &why);
      break;
    case FieldKind::Data:
      if (!token.quoted && text.compare(0, 4, "hex:") == 0) {
        ok = ParseHexBytes(std::string_view(text).substr(4), DATA_BYTES, &value->bytes, &why);
      } else if (token.quoted) {
        if (text.size() > DATA_BYTES) {
          why = "the text has " + std::to_string(text.size()) + " bytes, at most " + std::to_string(DATA_BYTES) + " fit";
          ok = false;
        } else {
          value->bytes.assign(text.begin(), text.end());
        }
      } else {
        why = "data is hex:<bytes> or a quoted text";
        ok = false;
      }
      break;
    case FieldKind::Payload:
      if (token.quoted || text.compare(0, 4, "hex:") != 0) {
        why = "a payload is hex:<bytes>";
        ok = false;
      } else {
        ok = ParseHexBytes(std::string_view(text).substr(4), kMaxPayloadBytes, &value->bytes, &why);
      }
      break;
  }
  if (!ok) *error = std::string(field.name) + ": " + why;
  return ok;
}

}  // namespace lumapi_sim
