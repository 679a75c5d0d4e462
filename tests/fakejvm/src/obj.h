// The fake virtual machine's heap: classes, methods and objects.
#pragma once

#include <jni.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fakejvm/class_builder.h"
#include "fakejvm/value.h"
#include "signature.h"

namespace fakejvm::detail {

struct ClassData;
struct Obj;
using ObjPtr = std::shared_ptr<Obj>;
using ClassPtr = std::shared_ptr<ClassData>;

// A method or constructor; its address is its jmethodID, stable for the life of the VM.
struct MethodData {
  ClassData* holder = nullptr;
  std::string name;
  std::string signature;
  MethodSignature parsed;
  MethodImpl impl;  // empty: does nothing, returns zero
  bool isStatic = false;  // called with CallStatic<Type>Method on the class; its self is the class object

  bool isConstructor() const { return name == "<init>"; }
  // "com/x/Foo.bar(I)V", for messages.
  std::string qualifiedName() const;
};

// An object field of a built-in class; its address is its jfieldID. Only what the machine itself knows
// can be read (ClassBuilder defines no fields).
struct FieldData {
  ClassData* holder = nullptr;
  std::string name;
  std::string signature;
  std::function<ObjPtr(const Obj& self)> read;
};

enum class ObjKind { Instance, String, ObjectArray, ByteArray, Class };

struct ClassData {
  std::string name;
  ClassPtr super;           // null for java/lang/Object
  ClassPtr component;       // arrays of objects: the element class
  char primitiveComponent = 0;  // arrays of a primitive type: its letter
  ObjKind instanceKind = ObjKind::Instance;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<MethodData>> methods;
  // Java's implicit "()V" constructor of a class that declares none.
  std::unique_ptr<MethodData> implicitConstructor;
  ObjPtr mirror;  // the java/lang/Class object of this class
  ObjPtr loader;  // the java/lang/ClassLoader that defined it; null: the bootstrap loader
  std::map<std::pair<std::string, std::string>, std::unique_ptr<FieldData>> fields;

  bool isArray() const { return !name.empty() && name[0] == '['; }
  bool declaresConstructor() const;
  // The method declared by this class itself (not inherited), or null.
  const MethodData* declared(const std::string& name, const std::string& signature) const;
};

struct Obj {
  ClassPtr cls;
  ObjKind kind = ObjKind::Instance;
  std::uint64_t serial = 0;

  // Strings are immutable once made; everything below the mutex may change while threads use the object.
  std::u16string chars;
  // A string too long to make reports this length instead of its units' (-1: its own), and lends none.
  jsize reportedLength = -1;
  ClassData* mirrorOf = nullptr;  // Class objects

  mutable std::mutex mu;
  std::map<std::string, Value> props;
  std::vector<ObjPtr> elements;  // object arrays; java/util/Vector's contents
  std::vector<jbyte> bytes;      // byte arrays
};

// True when sub is sup or derives from it; arrays of objects follow their element classes, and every
// array is a java/lang/Object.
bool isSubclass(const ClassData* sub, const ClassData* sup);

}  // namespace fakejvm::detail
