#include "java_calls.h"

#include <exception>
#include <limits>

#include "fakejvm/env.h"
#include "misuse.h"

namespace fakejvm::detail {

namespace {

bool isIntegral(Value::Type t) {
  switch (t) {
    case Value::Type::Byte: case Value::Type::Char: case Value::Type::Short:
    case Value::Type::Int: case Value::Type::Long: return true;
    default: return false;
  }
}

template <typename T>
bool fits(jlong v) {
  return v >= static_cast<jlong>(std::numeric_limits<T>::min()) &&
         v <= static_cast<jlong>(std::numeric_limits<T>::max());
}

Value integralAs(char kind, jlong v, bool& ok) {
  switch (kind) {
    case 'B': ok = fits<jbyte>(v); return Value(static_cast<jbyte>(v));
    case 'C': ok = fits<jchar>(v); return Value(static_cast<jchar>(v));
    case 'S': ok = fits<jshort>(v); return Value(static_cast<jshort>(v));
    case 'I': ok = fits<jint>(v); return Value(static_cast<jint>(v));
    case 'J': ok = true; return Value(v);
    case 'Z': ok = v == 0 || v == 1; return Value(v != 0);
    case 'F': ok = true; return Value(static_cast<jfloat>(v));
    case 'D': ok = true; return Value(static_cast<jdouble>(v));
    default: ok = false; return Value();
  }
}

}  // namespace

Value zeroOf(const TypeDesc& type) {
  switch (type.kind) {
    case 'Z': return Value(false);
    case 'B': return Value(jbyte{0});
    case 'C': return Value(jchar{0});
    case 'S': return Value(jshort{0});
    case 'I': return Value(jint{0});
    case 'J': return Value(jlong{0});
    case 'F': return Value(jfloat{0});
    case 'D': return Value(jdouble{0});
    case 'L': case '[': return Value(nullptr);
    default: return Value();
  }
}

Value convertTo(const State& state, const Value& v, const TypeDesc& type, std::string& problem) {
  if (type.kind == 'V') return Value();
  if (v.isVoid()) return zeroOf(type);
  if (static_cast<char>(v.type()) == type.kind) return v;
  if (type.isReference()) {
    if (!v.isObject()) {
      problem = v.describe() + " given for a " + type.readable();
      return zeroOf(type);
    }
    const auto cls = state.classes.find(type.className);
    if (!v.isNull() && cls != state.classes.end() && !isSubclass(v.asObject().impl()->cls.get(), cls->second.get())) {
      problem = v.describe() + " is not a " + type.readable();
      return zeroOf(type);
    }
    return v;
  }
  bool ok = false;
  Value out;
  if (isIntegral(v.type())) {
    out = integralAs(type.kind, v.asLong(), ok);
  } else if (v.type() == Value::Type::Float && type.kind == 'D') {
    out = Value(static_cast<jdouble>(v.asFloat()));
    ok = true;
  } else if (v.type() == Value::Type::Double && type.kind == 'F') {
    out = Value(static_cast<jfloat>(v.asDouble()));
    ok = true;
  }
  if (!ok) {
    problem = v.describe() + " does not fit a " + type.readable();
    return zeroOf(type);
  }
  return out;
}

Value runJava(std::unique_lock<std::mutex>& lock, State& state, ThreadState& thread, const MethodData& m,
              const ObjPtr& self, const Args& args, bool logCall) {
  const MethodImpl impl = m.impl;  // a copy: the test may redefine the method meanwhile
  Value result;
  lock.unlock();
  {
    Env env(state, thread);
    Object receiver(self);
    // A C++ exception must not unwind through the native code that made the JNI call.
    try {
      if (impl) result = impl(env, receiver, args);
    } catch (const std::exception& ex) {
      reportMisuse(m.qualifiedName() + " threw a C++ exception: " + ex.what());
    } catch (...) {
      reportMisuse(m.qualifiedName() + " threw a C++ exception");
    }
  }
  lock.lock();
  const ObjPtr thrown = thread.pending;
  if (logCall && state.logCalls) {
    const std::string& className = m.isStatic ? m.holder->name : self->cls->name;
    state.calls.push_back(CallRecord{thread.id, className, m.name, m.signature, Object(self), args,
                                     Object(thrown)});
  }
  state.changedState();
  if (thrown) return zeroOf(m.parsed.result);
  std::string problem;
  Value converted = convertTo(state, result, m.parsed.result, problem);
  if (!problem.empty()) reportMisuse(m.qualifiedName() + " returned " + problem);
  return converted;
}

ObjPtr constructFromJava(std::unique_lock<std::mutex>& lock, State& state, ThreadState& thread,
                         const std::string& className, const std::string& signature, const Args& args,
                         std::string& problem, bool logCall) {
  const ClassPtr cls = state.findClass(className);
  if (!cls) {
    problem = "no class " + className;
    return nullptr;
  }
  const MethodData* ctor = state.findMethod(*cls, "<init>", signature);
  if (!ctor) {
    problem = "no constructor " + className + ".<init>" + signature;
    return nullptr;
  }
  if (args.size() != ctor->parsed.params.size()) {
    problem = ctor->qualifiedName() + " takes " + std::to_string(ctor->parsed.params.size()) +
              " arguments, given " + std::to_string(args.size());
    return nullptr;
  }
  Args converted;
  for (std::size_t i = 0; i < args.size(); ++i) {
    converted.push_back(convertTo(state, args[i], ctor->parsed.params[i], problem));
    if (!problem.empty()) {
      problem = "argument " + std::to_string(i + 1) + " of " + ctor->qualifiedName() + ": " + problem;
      return nullptr;
    }
  }
  ObjPtr obj = state.newInstance(cls);
  // Java code that goes on after a throw is a test's own business; the constructor runs afresh.
  ObjPtr earlier = std::move(thread.pending);
  thread.pending.reset();
  runJava(lock, state, thread, *ctor, obj, converted, logCall);
  if (thread.pending) return nullptr;
  thread.pending = std::move(earlier);
  return obj;
}

}  // namespace fakejvm::detail
