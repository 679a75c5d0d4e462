// Defining a Java class of the fake virtual machine: constructors and methods as C++ callables.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "fakejvm/env.h"
#include "fakejvm/value.h"

namespace fakejvm {

class Vm;

namespace detail {
struct ClassData;
struct State;
}  // namespace detail

// The implementation of one Java method or constructor. For a constructor, self is the new object.
// The result is converted to the signature's return type (an int for a long, a void Value for zero).
using MethodImpl = std::function<Value(Env& env, Object& self, const Args& args)>;

// Returned by Vm::defineClass; each call adds one member and returns the builder, so a class reads
//   vm.defineClass("com/x/Handle").constructor("(I)V", storeArgs({"h"})).method("get", "()I", getter("h"));
// A class without any constructor has Java's implicit one, "()V". Defining a member again replaces
// its implementation and keeps its method ID.
class ClassBuilder {
 public:
  ClassBuilder(detail::State& state, std::shared_ptr<detail::ClassData> cls)
      : state_(&state), cls_(std::move(cls)) {}

  // Accepts callables returning void or anything a Value is built from.
  template <typename F>
  ClassBuilder& constructor(const std::string& signature, F&& impl) {
    return add("<init>", signature, wrap(std::forward<F>(impl)));
  }
  ClassBuilder& constructor(const std::string& signature) { return add("<init>", signature, MethodImpl()); }

  template <typename F>
  ClassBuilder& method(const std::string& name, const std::string& signature, F&& impl) {
    return add(name, signature, wrap(std::forward<F>(impl)));
  }
  // A method that does nothing and returns zero or null; its calls still appear in Vm::calls().
  ClassBuilder& method(const std::string& name, const std::string& signature) {
    return add(name, signature, MethodImpl());
  }
  // A static method, found by GetStaticMethodID and called by CallStatic<Type>Method; self is the class's
  // java/lang/Class object, and its calls appear in Vm::calls() under the class's name.
  template <typename F>
  ClassBuilder& staticMethod(const std::string& name, const std::string& signature, F&& impl) {
    return add(name, signature, wrap(std::forward<F>(impl)), true);
  }

  const std::string& name() const;

 private:
  template <typename F>
  static MethodImpl wrap(F&& impl) {
    using Fn = std::decay_t<F>;
    using R = std::invoke_result_t<Fn&, Env&, Object&, const Args&>;
    if constexpr (std::is_void_v<R>) {
      return [f = Fn(std::forward<F>(impl))](Env& env, Object& self, const Args& args) mutable {
        f(env, self, args);
        return Value();
      };
    } else {
      return [f = Fn(std::forward<F>(impl))](Env& env, Object& self, const Args& args) mutable {
        return Value(f(env, self, args));
      };
    }
  }

  ClassBuilder& add(const std::string& name, const std::string& signature, MethodImpl impl,
                    bool isStatic = false);

  detail::State* state_;
  std::shared_ptr<detail::ClassData> cls_;
};

}  // namespace fakejvm
