#include "builtins.h"

#include <utility>

#include "fakejvm/env.h"
#include "state.h"

namespace fakejvm::detail {

namespace {

// Throwable and each of its subclasses declare the two constructors every Java exception has.
void addThrowableConstructors(State& state, ClassData& cls) {
  state.addMethod(cls, "<init>", "()V", MethodImpl());
  state.addMethod(cls, "<init>", "(Ljava/lang/String;)V",
                  [](Env&, Object& self, const Args& args) {
                    self.set("message", args[0]);
                    return Value();
                  });
}

void defineThrowables(State& state) {
  // Each class after its superclass.
  const std::pair<const char*, const char*> hierarchy[] = {
      {"java/lang/Throwable", "java/lang/Object"},
      {"java/lang/Exception", "java/lang/Throwable"},
      {"java/lang/ReflectiveOperationException", "java/lang/Exception"},
      {"java/lang/ClassNotFoundException", "java/lang/ReflectiveOperationException"},
      {"java/lang/RuntimeException", "java/lang/Exception"},
      {"java/lang/NullPointerException", "java/lang/RuntimeException"},
      {"java/lang/IllegalArgumentException", "java/lang/RuntimeException"},
      {"java/lang/IllegalStateException", "java/lang/RuntimeException"},
      {"java/lang/ClassCastException", "java/lang/RuntimeException"},
      {"java/lang/ArrayStoreException", "java/lang/RuntimeException"},
      {"java/lang/NegativeArraySizeException", "java/lang/RuntimeException"},
      {"java/lang/IndexOutOfBoundsException", "java/lang/RuntimeException"},
      {"java/lang/ArrayIndexOutOfBoundsException", "java/lang/IndexOutOfBoundsException"},
      {"java/lang/StringIndexOutOfBoundsException", "java/lang/IndexOutOfBoundsException"},
      {"java/lang/Error", "java/lang/Throwable"},
      {"java/lang/LinkageError", "java/lang/Error"},
      {"java/lang/NoClassDefFoundError", "java/lang/LinkageError"},
      {"java/lang/IncompatibleClassChangeError", "java/lang/LinkageError"},
      {"java/lang/NoSuchMethodError", "java/lang/IncompatibleClassChangeError"},
      {"java/lang/NoSuchFieldError", "java/lang/IncompatibleClassChangeError"},
      {"java/lang/VirtualMachineError", "java/lang/Error"},
      {"java/lang/OutOfMemoryError", "java/lang/VirtualMachineError"},
  };
  for (const auto& [name, super] : hierarchy) {
    ClassPtr cls = state.defineClass(name, state.classes.at(super));
    addThrowableConstructors(state, *cls);
  }
  state.addMethod(*state.classes.at("java/lang/Throwable"), "getMessage", "()Ljava/lang/String;",
                  [](Env&, Object& self, const Args&) { return self.get("message"); });
}

void defineVector(State& state) {
  ClassPtr vector = state.defineClass("java/util/Vector", state.classes.at("java/lang/Object"));
  const auto append = [](Env&, Object& self, const Args& args) {
    std::lock_guard<std::mutex> lock(self.impl()->mu);
    self.impl()->elements.push_back(args[0].asObject().impl());
  };
  state.addMethod(*vector, "<init>", "()V", MethodImpl());
  state.addMethod(*vector, "addElement", "(Ljava/lang/Object;)V", [append](Env& env, Object& self, const Args& args) {
    append(env, self, args);
    return Value();
  });
  state.addMethod(*vector, "add", "(Ljava/lang/Object;)Z", [append](Env& env, Object& self, const Args& args) {
    append(env, self, args);
    return Value(true);
  });
  state.addMethod(*vector, "size", "()I", [](Env&, Object& self, const Args&) {
    std::lock_guard<std::mutex> lock(self.impl()->mu);
    return Value(static_cast<jint>(self.impl()->elements.size()));
  });
  state.addMethod(*vector, "elementAt", "(I)Ljava/lang/Object;", [](Env& env, Object& self, const Args& args) {
    const jint index = args[0].asInt();
    std::lock_guard<std::mutex> lock(self.impl()->mu);
    const auto& elements = self.impl()->elements;
    if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
      env.throwNew("java/lang/ArrayIndexOutOfBoundsException",
                   std::to_string(index) + " >= " + std::to_string(elements.size()));
      return Value(nullptr);
    }
    return Value(Object(elements[static_cast<std::size_t>(index)]));
  });
}

// Class.getClassLoader() and ClassLoader.loadClass(String). Every class lives in the one table of the
// machine; a class is "defined by" the loader that Vm::setClassLoader gave it, null (the bootstrap
// loader) otherwise. The built-in loadClass finds a binary name (dots) in that table; a test's subclass
// of ClassLoader may answer otherwise.
void defineClassLoaders(State& state, ClassData& classClass) {
  state.addMethod(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;", [](Env&, Object& self, const Args&) {
    const ClassData* cls = self.impl()->mirrorOf;
    return cls != nullptr && cls->loader ? Value(Object(cls->loader)) : Value(nullptr);
  });
  // The private field behind getClassLoader(), as the JDK's Class has it.
  auto field = std::make_unique<FieldData>();
  field->holder = &classClass;
  field->name = "classLoader";
  field->signature = "Ljava/lang/ClassLoader;";
  field->read = [](const Obj& self) { return self.mirrorOf != nullptr ? self.mirrorOf->loader : ObjPtr(); };
  classClass.fields[{field->name, field->signature}] = std::move(field);
  ClassPtr loader = state.defineClass("java/lang/ClassLoader", state.classes.at("java/lang/Object"));
  state.addMethod(*loader, "<init>", "()V", MethodImpl());
  state.addMethod(*loader, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;",
                  [](Env& env, Object&, const Args& args) {
                    const std::string binaryName = args[0].asObject().utf8();
                    std::string name = binaryName;
                    for (char& c : name) c = c == '.' ? '/' : c;
                    ClassPtr found;
                    if (binaryName.find('/') == std::string::npos) {  // "a/b" is no binary name
                      std::lock_guard<std::mutex> lock(env.state().mu);
                      found = env.state().findClass(name);
                    }
                    if (!found) {
                      env.throwNew("java/lang/ClassNotFoundException", binaryName);
                      return Value(nullptr);
                    }
                    return Value(Object(found->mirror));
                  });
}

}  // namespace

void defineBuiltins(State& state) {
  ClassPtr object = state.defineClass("java/lang/Object", nullptr);
  ClassPtr classClass = state.defineClass("java/lang/Class", object);
  // The first two classes came before there was a class for their Class objects.
  for (const ClassPtr& cls : {object, classClass}) {
    cls->mirror = state.newInstance(classClass);
    cls->mirror->kind = ObjKind::Class;
    cls->mirror->mirrorOf = cls.get();
  }
  classClass->instanceKind = ObjKind::Class;
  ClassPtr string = state.defineClass("java/lang/String", object);
  string->instanceKind = ObjKind::String;
  defineThrowables(state);
  defineVector(state);
  defineClassLoaders(state, *classClass);
}

}  // namespace fakejvm::detail
