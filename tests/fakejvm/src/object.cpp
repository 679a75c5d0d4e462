#include "fakejvm/object.h"

#include "fakejvm/value.h"
#include "misuse.h"
#include "obj.h"
#include "text.h"

namespace fakejvm {

Object::Object(std::shared_ptr<detail::Obj> impl) : obj_(std::move(impl)) {}

std::string Object::className() const { return obj_ ? obj_->cls->name : std::string(); }

bool Object::isInstanceOf(const std::string& name) const {
  if (!obj_) return false;
  for (const detail::ClassData* c = obj_->cls.get(); c; c = c->super.get()) {
    if (c->name == name) return true;
  }
  if (obj_->cls->isArray() && name.size() > 1 && name[0] == '[') {
    // Arrays of objects are arrays of any superclass of their element class.
    const detail::ClassData* element = obj_->cls->component.get();
    const std::string wanted = name.substr(1);
    for (const detail::ClassData* c = element; c; c = c->super.get()) {
      if ("L" + c->name + ";" == wanted || c->name == wanted) return true;
    }
  }
  return false;
}

Value Object::get(const std::string& name) const {
  if (!obj_) {
    detail::reportMisuse("get(\"" + name + "\") on a null object");
    return Value();
  }
  std::lock_guard<std::mutex> lock(obj_->mu);
  const auto it = obj_->props.find(name);
  return it == obj_->props.end() ? Value() : it->second;
}

void Object::set(const std::string& name, const Value& value) const {
  if (!obj_) {
    detail::reportMisuse("set(\"" + name + "\") on a null object");
    return;
  }
  std::lock_guard<std::mutex> lock(obj_->mu);
  obj_->props[name] = value;
}

bool Object::has(const std::string& name) const {
  if (!obj_) return false;
  std::lock_guard<std::mutex> lock(obj_->mu);
  return obj_->props.count(name) != 0;
}

std::vector<std::string> Object::propertyNames() const {
  std::vector<std::string> names;
  if (!obj_) return names;
  std::lock_guard<std::mutex> lock(obj_->mu);
  for (const auto& entry : obj_->props) names.push_back(entry.first);
  return names;
}

bool Object::isString() const { return obj_ && obj_->kind == detail::ObjKind::String; }

std::u16string Object::chars() const {
  if (!isString()) {
    detail::reportMisuse("chars() of " + describe() + ", which is not a string");
    return std::u16string();
  }
  return obj_->chars;
}

std::string Object::utf8() const { return detail::toUtf8(chars()); }

std::size_t Object::length() const {
  if (!obj_) return 0;
  std::lock_guard<std::mutex> lock(obj_->mu);
  switch (obj_->kind) {
    case detail::ObjKind::ObjectArray: return obj_->elements.size();
    case detail::ObjKind::ByteArray: return obj_->bytes.size();
    case detail::ObjKind::String: return obj_->chars.size();
    default: return obj_->elements.size();
  }
}

std::vector<Object> Object::elements() const {
  std::vector<Object> out;
  if (!obj_) return out;
  std::lock_guard<std::mutex> lock(obj_->mu);
  for (const auto& e : obj_->elements) out.emplace_back(e);
  return out;
}

std::vector<jbyte> Object::bytes() const {
  if (!obj_) return {};
  std::lock_guard<std::mutex> lock(obj_->mu);
  return obj_->bytes;
}

bool Object::isThrowable() const { return isInstanceOf("java/lang/Throwable"); }

std::string Object::message() const {
  if (!obj_) return std::string();
  const Value m = get("message");
  if (!m.isObject() || m.isNull() || !m.asObject().isString()) return std::string();
  return m.asObject().utf8();
}

std::string Object::classNameOfMirror() const {
  return obj_ && obj_->mirrorOf ? obj_->mirrorOf->name : std::string();
}

std::string Object::describe() const {
  if (!obj_) return "null";
  if (isString()) return "java/lang/String \"" + utf8() + "\"";
  if (obj_->mirrorOf) return "class " + obj_->mirrorOf->name;
  std::string text = obj_->cls->name + "@" + std::to_string(obj_->serial);
  if (isThrowable() && !message().empty()) text += ": " + message();
  return text;
}

}  // namespace fakejvm
