#include "fakejvm/value.h"

#include <ostream>

#include "misuse.h"
#include "obj.h"
#include "text.h"

namespace fakejvm {

namespace {

const char* typeName(Value::Type t) {
  switch (t) {
    case Value::Type::Void: return "void";
    case Value::Type::Boolean: return "boolean";
    case Value::Type::Byte: return "byte";
    case Value::Type::Char: return "char";
    case Value::Type::Short: return "short";
    case Value::Type::Int: return "int";
    case Value::Type::Long: return "long";
    case Value::Type::Float: return "float";
    case Value::Type::Double: return "double";
    case Value::Type::Object: return "object";
  }
  return "?";
}

void wrongType(const Value& v, const char* wanted) {
  detail::reportMisuse(std::string("read ") + v.describe() + " as a " + wanted);
}

}  // namespace

bool Value::asBool() const {
  if (type_ == Type::Boolean) return p_.z;
  wrongType(*this, "boolean");
  return false;
}

jbyte Value::asByte() const {
  if (type_ == Type::Byte) return p_.b;
  wrongType(*this, "byte");
  return 0;
}

jchar Value::asChar() const {
  if (type_ == Type::Char) return p_.c;
  wrongType(*this, "char");
  return 0;
}

jshort Value::asShort() const {
  if (type_ == Type::Short) return p_.s;
  if (type_ == Type::Byte) return p_.b;
  wrongType(*this, "short");
  return 0;
}

jint Value::asInt() const {
  switch (type_) {
    case Type::Int: return p_.i;
    case Type::Short: return p_.s;
    case Type::Char: return p_.c;
    case Type::Byte: return p_.b;
    default: wrongType(*this, "int"); return 0;
  }
}

jlong Value::asLong() const {
  if (type_ == Type::Long) return p_.j;
  switch (type_) {
    case Type::Int: case Type::Short: case Type::Char: case Type::Byte: return asInt();
    default: wrongType(*this, "long"); return 0;
  }
}

jfloat Value::asFloat() const {
  if (type_ == Type::Float) return p_.f;
  wrongType(*this, "float");
  return 0;
}

jdouble Value::asDouble() const {
  if (type_ == Type::Double) return p_.d;
  if (type_ == Type::Float) return p_.f;
  wrongType(*this, "double");
  return 0;
}

const Object& Value::asObject() const {
  static const Object none;
  if (type_ == Type::Object) return object_;
  wrongType(*this, "object");
  return none;
}

std::u16string Value::asString() const {
  if (type_ == Type::Object && object_.isString()) return object_.chars();
  wrongType(*this, "java/lang/String");
  return std::u16string();
}

std::string Value::describe() const {
  const std::string prefix(1, static_cast<char>(type_));
  switch (type_) {
    case Type::Void: return "V";
    case Type::Boolean: return prefix + ":" + (p_.z ? "true" : "false");
    case Type::Byte: return prefix + ":" + std::to_string(p_.b);
    case Type::Char: return prefix + ":" + std::to_string(p_.c);
    case Type::Short: return prefix + ":" + std::to_string(p_.s);
    case Type::Int: return prefix + ":" + std::to_string(p_.i);
    case Type::Long: return prefix + ":" + std::to_string(static_cast<long long>(p_.j));
    case Type::Float: return prefix + ":" + std::to_string(p_.f);
    case Type::Double: return prefix + ":" + std::to_string(p_.d);
    case Type::Object: return prefix + ":" + object_.describe();
  }
  return typeName(type_);
}

bool operator==(const Value& a, const Value& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case Value::Type::Void: return true;
    case Value::Type::Boolean: return a.p_.z == b.p_.z;
    case Value::Type::Byte: return a.p_.b == b.p_.b;
    case Value::Type::Char: return a.p_.c == b.p_.c;
    case Value::Type::Short: return a.p_.s == b.p_.s;
    case Value::Type::Int: return a.p_.i == b.p_.i;
    case Value::Type::Long: return a.p_.j == b.p_.j;
    case Value::Type::Float: return a.p_.f == b.p_.f;
    case Value::Type::Double: return a.p_.d == b.p_.d;
    case Value::Type::Object: return a.object_ == b.object_;
  }
  return false;
}

std::ostream& operator<<(std::ostream& os, const Value& v) { return os << v.describe(); }
std::ostream& operator<<(std::ostream& os, const Object& o) { return os << o.describe(); }
void PrintTo(const Value& v, std::ostream* os) { *os << v.describe(); }
void PrintTo(const Object& o, std::ostream* os) { *os << o.describe(); }

}  // namespace fakejvm
