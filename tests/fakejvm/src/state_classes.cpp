// Classes, methods and new objects of the fake virtual machine.
#include "state.h"
#include "text.h"

namespace fakejvm::detail {

namespace {

bool isPrimitiveLetter(char c) {
  switch (c) {
    case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D': return true;
    default: return false;
  }
}

}  // namespace

ClassPtr State::defineClass(const std::string& name, const ClassPtr& super) {
  auto cls = std::make_shared<ClassData>();
  cls->name = name;
  cls->super = super;
  if (!cls->isArray()) {
    cls->implicitConstructor = std::make_unique<MethodData>();
    MethodData& ctor = *cls->implicitConstructor;
    ctor.holder = cls.get();
    ctor.name = "<init>";
    ctor.signature = "()V";
    parseMethodSignature(ctor.signature, ctor.parsed);
    methodIds.insert(&ctor);
  }
  const auto classClass = classes.find("java/lang/Class");
  if (classClass != classes.end()) {
    cls->mirror = newInstance(classClass->second);
    cls->mirror->kind = ObjKind::Class;
    cls->mirror->mirrorOf = cls.get();
  }
  classes[name] = cls;
  return cls;
}

ClassPtr State::findClass(const std::string& name) {
  const auto it = classes.find(name);
  if (it != classes.end()) return it->second;
  if (name.size() < 2 || name[0] != '[') return nullptr;
  // Array classes come into being when first named, as their element class is known.
  const std::string element = name.substr(1);
  ClassPtr component;
  char primitive = 0;
  if (element.size() == 1 && isPrimitiveLetter(element[0])) {
    primitive = element[0];
  } else if (element[0] == '[') {
    component = findClass(element);
  } else if (element.size() > 2 && element[0] == 'L' && element.back() == ';') {
    component = findClass(element.substr(1, element.size() - 2));
  }
  if (!component && !primitive) return nullptr;
  ClassPtr cls = defineClass(name, classes.at("java/lang/Object"));
  cls->component = component;
  cls->primitiveComponent = primitive;
  cls->instanceKind = primitive == 'B' ? ObjKind::ByteArray : ObjKind::ObjectArray;
  return cls;
}

MethodData& State::addMethod(ClassData& cls, const std::string& name, const std::string& signature,
                             MethodImpl impl, bool isStatic) {
  auto& slot = cls.methods[{name, signature}];
  if (!slot) {
    slot = std::make_unique<MethodData>();
    slot->holder = &cls;
    slot->name = name;
    slot->signature = signature;
    parseMethodSignature(signature, slot->parsed);
    methodIds.insert(slot.get());
  }
  slot->impl = std::move(impl);
  slot->isStatic = isStatic;
  return *slot;
}

const MethodData* State::findMethod(const ClassData& cls, const std::string& name,
                                    const std::string& signature) const {
  if (name == "<init>") {
    // Constructors are not inherited.
    if (const MethodData* m = cls.declared(name, signature)) return m;
    if (signature == "()V" && !cls.declaresConstructor()) return cls.implicitConstructor.get();
    return nullptr;
  }
  for (const ClassData* c = &cls; c; c = c->super.get()) {
    if (const MethodData* m = c->declared(name, signature)) return m;
  }
  return nullptr;
}

bool State::isMethodId(jmethodID id) const {
  return methodIds.count(reinterpret_cast<const MethodData*>(id)) != 0;
}

ObjPtr State::newInstance(const ClassPtr& cls) {
  auto obj = std::make_shared<Obj>();
  obj->cls = cls;
  obj->kind = cls->instanceKind;
  obj->serial = nextSerial++;
  return obj;
}

ObjPtr State::newString(std::u16string units) {
  ObjPtr s = newInstance(classes.at("java/lang/String"));
  s->chars = std::move(units);
  return s;
}

ObjPtr State::newObjectArray(const ClassPtr& element, std::size_t length, const ObjPtr& init) {
  ObjPtr a = newInstance(findClass(arrayClassName(element->name)));
  a->elements.assign(length, init);
  return a;
}

ObjPtr State::newByteArray(std::size_t length) {
  ObjPtr a = newInstance(findClass("[B"));
  a->bytes.assign(length, 0);
  return a;
}

bool State::isThrowable(const ClassData* cls) const {
  return isSubclass(cls, classes.at("java/lang/Throwable").get());
}

ObjPtr State::newThrowable(const std::string& className, const std::string& message) {
  ObjPtr t = newInstance(classes.at(className));
  if (!message.empty()) t->props["message"] = Value(Object(newString(fromUtf8(message))));
  return t;
}

void State::raise(ThreadState& thread, const std::string& className, const std::string& message) {
  thread.pending = newThrowable(className, message);
}

}  // namespace fakejvm::detail
