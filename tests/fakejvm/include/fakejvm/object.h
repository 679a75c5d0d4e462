// A Java object of the fake virtual machine, as C++ tests and method implementations see it.
#pragma once

#include <jni.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace fakejvm {

namespace detail {
struct Obj;
}

class Value;

// A handle to one object of the fake virtual machine (or null). Copies name the same object; the
// object lives as long as any handle, reference or property holds it. Independent of JNI references:
// holding an Object never counts as a live local or global reference.
class Object {
 public:
  Object() = default;
  explicit Object(std::shared_ptr<detail::Obj> impl);

  bool isNull() const { return !obj_; }
  explicit operator bool() const { return static_cast<bool>(obj_); }

  // "com/Korvex/Airvane/API/eInterfaceHandle", "java/lang/String", "[B"; empty for null.
  std::string className() const;
  // True when the object's class is the named class or a subclass of it (arrays: element-wise).
  bool isInstanceOf(const std::string& className) const;

  // A small bag of named values, for what a Java object's fields would hold. Unset names read as a
  // void Value, which a method returning a primitive turns into zero (as an unset Java field).
  Value get(const std::string& name) const;
  void set(const std::string& name, const Value& value) const;
  bool has(const std::string& name) const;
  std::vector<std::string> propertyNames() const;

  // java/lang/String objects: the UTF-16 units, or the same text as UTF-8 (for messages).
  bool isString() const;
  std::u16string chars() const;
  std::string utf8() const;

  // Arrays: the length; the elements of an object array or of a java/util/Vector; a byte array's bytes.
  std::size_t length() const;
  std::vector<Object> elements() const;
  std::vector<jbyte> bytes() const;

  // Throwables: the message given at construction, as UTF-8 (empty when there is none).
  bool isThrowable() const;
  std::string message() const;

  // java/lang/Class objects: the name of the class that the object stands for.
  std::string classNameOfMirror() const;

  // A short text for failure messages: "java/lang/String \"abc\"", "com/x/Foo@3", "null".
  std::string describe() const;

  const std::shared_ptr<detail::Obj>& impl() const { return obj_; }

  friend bool operator==(const Object& a, const Object& b) { return a.obj_ == b.obj_; }
  friend bool operator!=(const Object& a, const Object& b) { return a.obj_ != b.obj_; }

 private:
  std::shared_ptr<detail::Obj> obj_;
};

}  // namespace fakejvm
