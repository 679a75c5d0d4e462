#include "signature.h"

namespace fakejvm::detail {

namespace {

// Reads one field type at text[pos], moving pos past it.
bool parseFieldType(const std::string& text, std::size_t& pos, TypeDesc& out) {
  if (pos >= text.size()) return false;
  const char c = text[pos];
  switch (c) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D':
      out.kind = c;
      out.className.clear();
      ++pos;
      return true;
    case 'L': {
      const std::size_t end = text.find(';', pos);
      if (end == std::string::npos || end == pos + 1) return false;
      out.kind = 'L';
      out.className = text.substr(pos + 1, end - pos - 1);
      pos = end + 1;
      return true;
    }
    case '[': {
      const std::size_t start = pos;
      while (pos < text.size() && text[pos] == '[') ++pos;
      TypeDesc element;
      if (!parseFieldType(text, pos, element)) return false;
      out.kind = '[';
      out.className = text.substr(start, pos - start);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string TypeDesc::readable() const {
  switch (kind) {
    case 'Z': return "boolean";
    case 'B': return "byte";
    case 'C': return "char";
    case 'S': return "short";
    case 'I': return "int";
    case 'J': return "long";
    case 'F': return "float";
    case 'D': return "double";
    case 'V': return "void";
    default: return className;
  }
}

bool parseMethodSignature(const std::string& text, MethodSignature& out) {
  out = MethodSignature();
  if (text.empty() || text[0] != '(') return false;
  std::size_t pos = 1;
  while (pos < text.size() && text[pos] != ')') {
    TypeDesc t;
    if (!parseFieldType(text, pos, t)) return false;
    out.params.push_back(t);
  }
  if (pos >= text.size()) return false;
  ++pos;  // past ')'
  if (pos < text.size() && text[pos] == 'V') {
    out.result.kind = 'V';
    ++pos;
  } else if (!parseFieldType(text, pos, out.result)) {
    return false;
  }
  return pos == text.size();
}

std::string arrayClassName(const std::string& elementClassName) {
  if (!elementClassName.empty() && elementClassName[0] == '[') return "[" + elementClassName;
  return "[L" + elementClassName + ";";
}

}  // namespace fakejvm::detail
