// One Java value, as method implementations receive arguments and return results.
#pragma once

#include <jni.h>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "fakejvm/object.h"

namespace fakejvm {

// A primitive of one of Java's eight types, an object (possibly null), or nothing (void). Built
// implicitly from the matching C++ type: bool, jbyte, jchar/char16_t, jshort, jint, jlong, jfloat,
// jdouble, Object, nullptr. jlong differs between targets (long, long long): write jlong{5} or Long(5).
class Value {
 public:
  enum class Type : char {
    Void = 'V',
    Boolean = 'Z',
    Byte = 'B',
    Char = 'C',
    Short = 'S',
    Int = 'I',
    Long = 'J',
    Float = 'F',
    Double = 'D',
    Object = 'L',
  };

  Value() = default;
  Value(bool v) : type_(Type::Boolean) { p_.z = v; }
  Value(jbyte v) : type_(Type::Byte) { p_.b = v; }
  Value(jchar v) : type_(Type::Char) { p_.c = v; }
  Value(char16_t v) : type_(Type::Char) { p_.c = static_cast<jchar>(v); }
  Value(jshort v) : type_(Type::Short) { p_.s = v; }
  Value(jint v) : type_(Type::Int) { p_.i = v; }
  Value(jlong v) : type_(Type::Long) { p_.j = v; }
  Value(jfloat v) : type_(Type::Float) { p_.f = v; }
  Value(jdouble v) : type_(Type::Double) { p_.d = v; }
  Value(Object v) : type_(Type::Object), object_(std::move(v)) {}
  Value(std::nullptr_t) : type_(Type::Object) {}
  // A pointer would silently become a boolean: refuse it (a jobject belongs to JNI, not to tests).
  template <typename T>
  Value(T*) = delete;

  static Value Boolean(bool v) { return Value(v); }
  static Value Byte(jbyte v) { return Value(v); }
  static Value Char(jchar v) { return Value(v); }
  static Value Short(jshort v) { return Value(v); }
  static Value Int(jint v) { return Value(v); }
  static Value Long(jlong v) { return Value(v); }
  static Value Float(jfloat v) { return Value(v); }
  static Value Double(jdouble v) { return Value(v); }
  static Value Null() { return Value(nullptr); }

  Type type() const { return type_; }
  bool isVoid() const { return type_ == Type::Void; }
  bool isObject() const { return type_ == Type::Object; }
  bool isNull() const { return type_ == Type::Object && object_.isNull(); }

  // Readers. A reader of the wrong type reports a test failure and gives zero; the integral readers
  // accept narrower integral types (asInt of a Byte), asDouble accepts a Float.
  bool asBool() const;
  jbyte asByte() const;
  jchar asChar() const;
  jshort asShort() const;
  jint asInt() const;
  jlong asLong() const;
  jfloat asFloat() const;
  jdouble asDouble() const;
  const Object& asObject() const;
  // The units of a java/lang/String value.
  std::u16string asString() const;

  // "I:5", "Z:true", "L:java/lang/String \"abc\"", "L:null", "V".
  std::string describe() const;

  friend bool operator==(const Value& a, const Value& b);
  friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

 private:
  Type type_ = Type::Void;
  union {
    bool z;
    jbyte b;
    jchar c;
    jshort s;
    jint i;
    jlong j;
    jfloat f;
    jdouble d;
  } p_{};
  Object object_;
};

using Args = std::vector<Value>;

std::ostream& operator<<(std::ostream& os, const Value& v);
std::ostream& operator<<(std::ostream& os, const Object& o);
void PrintTo(const Value& v, std::ostream* os);
void PrintTo(const Object& o, std::ostream* os);

}  // namespace fakejvm
