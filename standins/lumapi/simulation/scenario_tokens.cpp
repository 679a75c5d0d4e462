#include "scenario_tokens.h"

#include <stdint.h>

namespace lumapi_sim {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | code >> 6);
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | code >> 12);
    *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads a quoted text starting at line[*at] == '"'; leaves *at behind the closing quote.
bool ReadQuoted(std::string_view line, size_t* at, std::string* out, std::string* error) {
  size_t i = *at + 1;
  while (i < line.size() && line[i] != '"') {
    if (line[i] != '\\') {
      *out += line[i++];
      continue;
    }
    if (i + 1 >= line.size()) break;
    const char escape = line[i + 1];
    i += 2;
    switch (escape) {
      case '"': *out += '"'; break;
      case '\\': *out += '\\'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'u': {
        uint32_t code = 0;
        for (int k = 0; k < 4; ++k) {
          const int digit = i < line.size() ? HexDigit(line[i]) : -1;
          if (digit < 0) {
            *error = "\\u needs four hexadecimal digits";
            return false;
          }
          code = code << 4 | static_cast<uint32_t>(digit);
          ++i;
        }
        if (code >= 0xD800 && code <= 0xDFFF) {
          *error = "\\u cannot name a surrogate; write the character itself";
          return false;
        }
        AppendUtf8(code, out);
        break;
      }
      default:
        *error = std::string("unknown escape \\") + escape + " (known: \\\" \\\\ \\n \\r \\t \\uXXXX)";
        return false;
    }
  }
  if (i >= line.size()) {
    *error = "a quoted text is not closed";
    return false;
  }
  *at = i + 1;
  return true;
}

}  // namespace

bool Tokenize(std::string_view line, std::vector<Token>* tokens, std::string* error) {
  tokens->clear();
  for (char c : line) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) {
      *error = "the line holds a control character (byte " + std::to_string(u) + ")";
      return false;
    }
  }
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      if (!ReadQuoted(line, &i, &token.value, error)) return false;
    } else {
      const size_t start = i;
      while (i < line.size() && !IsSpace(line[i]) && line[i] != '=' && line[i] != '"') ++i;
      std::string word(line.substr(start, i - start));
      if (i < line.size() && line[i] == '=') {
        token.key = word;
        token.hasKey = true;
        ++i;
        if (i < line.size() && line[i] == '"') {
          token.quoted = true;
          if (!ReadQuoted(line, &i, &token.value, error)) return false;
        } else {
          const size_t valueStart = i;
          while (i < line.size() && !IsSpace(line[i]) && line[i] != '"') ++i;
          token.value = std::string(line.substr(valueStart, i - valueStart));
        }
      } else {
        token.value = word;
      }
      if (i < line.size() && line[i] == '"') {
        *error = "a quote inside a word; put the whole value in quotes";
        return false;
      }
    }
    if (i < line.size() && !IsSpace(line[i])) {
      *error = "no space after a quoted text";
      return false;
    }
    tokens->push_back(std::move(token));
  }
  return true;
}

}  // namespace lumapi_sim
