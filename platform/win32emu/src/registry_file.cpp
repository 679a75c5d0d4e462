#include "registry_file.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "code_pages.h"

namespace win32emu {
namespace {

using Text = std::u16string_view;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

Text SkipBlanks(Text text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

Text TrimTrailingBlanks(Text text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// True when only blanks or a ';' comment are left.
bool NothingButComment(Text rest) {
  rest = SkipBlanks(rest);
  return rest.empty() || rest.front() == u';';
}

int HexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool StartsWith(Text text, Text prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EqualsIgnoringAsciiCase(Text a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = static_cast<unsigned char>(b[i]);
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 0x20);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 0x20);
    if (x != y) return false;
  }
  return true;
}

std::optional<RegistryRoot> RootNamed(Text name) {
  static const struct {
    const char* name;
    RegistryRoot root;
  } kRoots[] = {{"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
                {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
                {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
                {"HKEY_USERS", RegistryRoot::Users},
                {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig}};
  for (const auto& candidate : kRoots) {
    if (EqualsIgnoringAsciiCase(name, candidate.name)) return candidate.root;
  }
  return std::nullopt;
}

void AppendUtf16Le(std::vector<BYTE>& data, Text text) {
  for (char16_t unit : text) {
    data.push_back(static_cast<BYTE>(unit & 0xFF));
    data.push_back(static_cast<BYTE>(unit >> 8));
  }
}

class RegistryFileParser {
 public:
  RegistryFileParser(std::vector<std::u16string> lines, bool unicode, RegistryTree& tree,
                     const RegistryFileReport& report)
      : lines_(std::move(lines)), unicode_(unicode), tree_(tree), report_(report) {}

  bool Run() {
    if (lines_.empty() || !IsHeader(lines_[0])) {
      report_(1, "not a registry file: the first line must be \"Windows Registry Editor Version 5.00\" or "
                 "\"REGEDIT4\"");
      return false;
    }
    for (next_ = 1; next_ < lines_.size();) {
      const size_t index = next_++;
      ParseLine(lines_[index], index + 1);
    }
    return true;
  }

 private:
  static bool IsHeader(Text line) {
    line = SkipBlanks(line);
    return line == u"REGEDIT4" || line == u"Windows Registry Editor Version 5.00";
  }

  void Report(size_t line, const std::string& problem) { report_(line, problem); }

  void ParseLine(Text line, size_t number) {
    line = SkipBlanks(line);
    if (line.empty() || line.front() == u';' || line.front() == u'#') return;
    switch (line.front()) {
      case u'[':
        ParseKeyLine(line.substr(1), number);
        return;
      case u'@':
        ParseValueAssignment(std::u16string(), line.substr(1), number);
        return;
      case u'"': {
        std::u16string name;
        Text rest;
        if (!Unescape(line.substr(1), number, name, rest)) {
          Report(number, "malformed value name");
          return;
        }
        ParseValueAssignment(name, rest, number);
        return;
      }
      default:
        Report(number, "not a key, a value or a comment");
    }
  }

  void ParseKeyLine(Text text, size_t number) {
    const size_t close = text.rfind(u']');
    if (text.empty() || IsBlank(text.front()) || close == Text::npos) {
      // regedit keeps writing to the key before such a line.
      Report(number, "malformed key name");
      return;
    }
    text = text.substr(0, close);
    const bool remove = text.front() == u'-';
    if (remove) text.remove_prefix(1);
    const size_t separator = text.find(u'\\');
    const auto root = RootNamed(text.substr(0, separator));
    if (!root) {
      Report(number, "unknown root key");
      key_ = nullptr;
      return;
    }
    const std::vector<std::u16string> path =
        SplitKeyPath(separator == Text::npos ? Text() : text.substr(separator + 1));
    if (remove) {
      key_ = nullptr;
      if (path.empty()) {
        Report(number, "a root key cannot be deleted");
        return;
      }
      RegistryKey* parent = &tree_.Root(*root);
      for (size_t i = 0; i + 1 < path.size() && parent != nullptr; ++i) {
        parent = parent->Subkey(path[i]);
      }
      if (parent != nullptr) parent->DeleteSubkey(path.back());
      return;
    }
    key_ = &tree_.Root(*root);
    for (const auto& component : path) key_ = &key_->CreateSubkey(component);
  }

  // Replaces the escapes of a quoted text up to its closing quote; `rest` is what follows the quote.
  bool Unescape(Text text, size_t number, std::u16string& out, Text& rest) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'"') {
        rest = text.substr(i + 1);
        return true;
      }
      if (c != u'\\') {
        out.push_back(c);
        continue;
      }
      if (++i == text.size()) return false;
      switch (text[i]) {
        case u'n':
          out.push_back(u'\n');
          break;
        case u'r':
          out.push_back(u'\r');
          break;
        case u'0':
          return false;
        case u'\\':
        case u'"':
          out.push_back(text[i]);
          break;
        default:
          Report(number, "unknown escape sequence; the character is kept without its backslash");
          out.push_back(text[i]);
      }
    }
    return false;
  }

  void ParseValueAssignment(const std::u16string& name, Text rest, size_t number) {
    rest = SkipBlanks(rest);
    if (rest.empty() || rest.front() != u'=') {
      Report(number, "value without '='");
      return;
    }
    Text data = TrimTrailingBlanks(SkipBlanks(rest.substr(1)));
    if (key_ == nullptr) {
      Report(number, "value outside of a valid key");
      SkipContinuation(data);
      return;
    }
    if (!data.empty() && data.front() == u'-') {
      if (!NothingButComment(data.substr(1))) {
        Report(number, "malformed value deletion");
        return;
      }
      key_->DeleteValue(name);
      return;
    }
    std::optional<RegistryValue> value = ParseData(data, number);
    if (value) key_->SetValue(name, std::move(*value));
  }

  std::optional<RegistryValue> ParseData(Text data, size_t number) {
    RegistryValue value;
    if (StartsWith(data, u"\"")) {
      std::u16string text;
      Text rest;
      if (!Unescape(data.substr(1), number, text, rest) || !NothingButComment(rest)) {
        Report(number, "malformed string value");
        return std::nullopt;
      }
      value.type = REG_SZ;
      AppendUtf16Le(value.data, text);
      AppendUtf16Le(value.data, Text(u"\0", 1));
      return value;
    }
    if (StartsWith(data, u"dword:")) {
      std::optional<DWORD> number32 = ParseDword(data.substr(6));
      if (!number32) {
        Report(number, "malformed dword value");
        return std::nullopt;
      }
      value.type = REG_DWORD;
      for (int shift = 0; shift < 32; shift += 8) value.data.push_back(static_cast<BYTE>(*number32 >> shift));
      return value;
    }
    Text bytes;
    if (StartsWith(data, u"hex:")) {
      value.type = REG_BINARY;
      bytes = data.substr(4);
    } else if (StartsWith(data, u"hex(")) {
      const size_t close = data.find(u"):");
      std::optional<DWORD> type = close == Text::npos ? std::nullopt : ParseHexNumber(data.substr(4, close - 4));
      if (!type) {
        Report(number, "malformed value type");
        return std::nullopt;
      }
      value.type = *type;
      bytes = data.substr(close + 2);
    } else {
      Report(number, "unknown value type");
      return std::nullopt;
    }
    if (!ParseHexBytes(bytes, number, value.data)) return std::nullopt;
    if (!value.data.empty() && (value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ)) {
      PrepareHexString(value.data);
    }
    return value;
  }

  static std::optional<DWORD> ParseHexNumber(Text digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    DWORD result = 0;
    for (char16_t c : digits) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return std::nullopt;
      result = (result << 4) | static_cast<DWORD>(digit);
    }
    return result;
  }

  static std::optional<DWORD> ParseDword(Text text) {
    text = SkipBlanks(text);
    size_t digits = 0;
    while (digits < text.size() && HexDigitValue(text[digits]) >= 0) ++digits;
    if (!NothingButComment(text.substr(digits))) return std::nullopt;
    return ParseHexNumber(text.substr(0, digits));
  }

  // A comma-separated list of bytes, continued over following lines while a line ends with '\'.
  bool ParseHexBytes(Text text, size_t number, std::vector<BYTE>& out) {
    for (;;) {
      bool continued = false;
      if (!ParseHexLine(text, out, continued)) {
        Report(number, "malformed hex data");
        return false;
      }
      if (!continued) return true;
      // The next line that is not blank or a comment carries on the list.
      Text line;
      do {
        if (next_ >= lines_.size()) return true;  // the file ends the list
        line = SkipBlanks(lines_[next_++]);
      } while (line.empty() || line.front() == u';');
      if (HexDigitValue(line.front()) < 0) {
        Report(number, "hex data continued by a line that is not hex data");
        --next_;  // that line is read again on its own
        return false;
      }
      text = line;
    }
  }

  static bool ParseHexLine(Text text, std::vector<BYTE>& out, bool& continued) {
    continued = false;
    for (;;) {
      text = SkipBlanks(text);
      if (text.empty() || text.front() == u';') return true;
      if (text.front() == u'\\') {
        continued = true;
        return NothingButComment(text.substr(1));
      }
      size_t digits = 0;
      while (digits < text.size() && HexDigitValue(text[digits]) >= 0) ++digits;
      const std::optional<DWORD> byte = ParseHexNumber(text.substr(0, digits));
      if (!byte || *byte > 0xFF) return false;
      out.push_back(static_cast<BYTE>(*byte));
      text = SkipBlanks(text.substr(digits));
      if (text.empty() || text.front() == u';') return true;
      if (text.front() != u',') return false;
      text.remove_prefix(1);
    }
  }

  void PrepareHexString(std::vector<BYTE>& data) const {
    if (unicode_) {
      const size_t units = data.size() / 2;
      if (units == 0 || data[2 * units - 2] != 0 || data[2 * units - 1] != 0) {
        data.resize(2 * units);
        data.push_back(0);
        data.push_back(0);
      }
      return;
    }
    if (data.back() != 0) data.push_back(0);
    const std::u16string wide = AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    data.clear();
    AppendUtf16Le(data, wide);
  }

  // After a value that is dropped, the lines that continue its hex data are dropped with it.
  void SkipContinuation(Text data) {
    while (!data.empty() && TrimTrailingBlanks(data).back() == u'\\' && next_ < lines_.size()) {
      data = TrimTrailingBlanks(lines_[next_++]);
    }
  }

  std::vector<std::u16string> lines_;
  const bool unicode_;
  RegistryTree& tree_;
  const RegistryFileReport& report_;
  size_t next_ = 0;
  RegistryKey* key_ = nullptr;
};

// Splits at CR LF, CR or LF.
template <typename Unit>
std::vector<std::basic_string<Unit>> SplitLines(std::basic_string_view<Unit> text) {
  std::vector<std::basic_string<Unit>> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == Unit('\r') || text[i] == Unit('\n')) {
      lines.emplace_back(text.substr(start, i - start));
      if (i < text.size() && text[i] == Unit('\r') && i + 1 < text.size() && text[i + 1] == Unit('\n')) ++i;
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

bool ReadRegistryFile(std::string_view fileBytes, RegistryTree& tree, const RegistryFileReport& report) {
  const bool unicode = fileBytes.size() >= 2 && static_cast<unsigned char>(fileBytes[0]) == 0xFF &&
                       static_cast<unsigned char>(fileBytes[1]) == 0xFE;
  std::vector<std::u16string> lines;
  if (unicode) {
    std::u16string text;
    for (size_t i = 2; i + 1 < fileBytes.size(); i += 2) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(fileBytes[i]) |
                                           (static_cast<unsigned char>(fileBytes[i + 1]) << 8)));
    }
    lines = SplitLines<char16_t>(text);
  } else {
    for (const std::string& line : SplitLines<char>(fileBytes)) lines.push_back(AnsiToUtf16(line));
  }
  return RegistryFileParser(std::move(lines), unicode, tree, report).Run();
}

}  // namespace win32emu
