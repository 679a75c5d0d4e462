// JNI functions that run Java code: NewObject, Call<Type>Method and CallStatic<Type>Method, each in its
// "...", V and A forms.
#include <cstdarg>
#include <type_traits>

#include "call_args.h"
#include "entry.h"
#include "java_calls.h"
#include "jni_tables.h"

namespace fakejvm::detail {

namespace {

// What each Call<Type>Method returns, and which method results it may be used for.
template <typename R>
struct Returned;

template <>
struct Returned<void> {
  static constexpr const char* name = "Void";
  static bool accepts(char kind) { return kind == 'V'; }
  static void zero() {}
  static void from(Entry&, const Value&) {}
};

template <>
struct Returned<jobject> {
  static constexpr const char* name = "Object";
  static bool accepts(char kind) { return kind == 'L' || kind == '['; }
  static jobject zero() { return nullptr; }
  static jobject from(Entry& e, const Value& v) { return e.local(v.asObject().impl()); }
};

#define FAKEJVM_PRIMITIVE_RESULT(Type, Name, Letter, Read)         \
  template <>                                                       \
  struct Returned<Type> {                                           \
    static constexpr const char* name = Name;                       \
    static bool accepts(char kind) { return kind == Letter; }       \
    static Type zero() { return Type(); }                           \
    static Type from(Entry&, const Value& v) { return Read; }       \
  };

FAKEJVM_PRIMITIVE_RESULT(jboolean, "Boolean", 'Z', v.asBool() ? JNI_TRUE : JNI_FALSE)
FAKEJVM_PRIMITIVE_RESULT(jbyte, "Byte", 'B', v.asByte())
FAKEJVM_PRIMITIVE_RESULT(jchar, "Char", 'C', v.asChar())
FAKEJVM_PRIMITIVE_RESULT(jshort, "Short", 'S', v.asShort())
FAKEJVM_PRIMITIVE_RESULT(jint, "Int", 'I', v.asInt())
FAKEJVM_PRIMITIVE_RESULT(jlong, "Long", 'J', v.asLong())
FAKEJVM_PRIMITIVE_RESULT(jfloat, "Float", 'F', v.asFloat())
FAKEJVM_PRIMITIVE_RESULT(jdouble, "Double", 'D', v.asDouble())
#undef FAKEJVM_PRIMITIVE_RESULT

// The method behind a jmethodID, or null (a violation) when it is none.
const MethodData* methodOf(Entry& e, jmethodID mid) {
  if (!mid) {
    e.violation("null method ID");
    return nullptr;
  }
  if (!e.state().isMethodId(mid)) {
    e.violation("Wrong object class or methodID passed to JNI call: not a method ID");
    return nullptr;
  }
  return reinterpret_cast<const MethodData*>(mid);
}

template <typename R>
R callVirtual(JNIEnv* env, const char* suffix, jobject obj, jmethodID mid, ArgSource source) {
  Entry e(env, std::string("Call") + Returned<R>::name + "Method" + suffix, Pending::Forbidden);
  if (!e.ok()) return Returned<R>::zero();
  ObjPtr self;
  if (!e.resolve(obj, self)) return Returned<R>::zero();
  const MethodData* m = methodOf(e, mid);
  if (!m) return Returned<R>::zero();
  if (m->isConstructor()) {
    e.violation("a constructor cannot be called with " + e.fn() + ": " + m->qualifiedName());
    return Returned<R>::zero();
  }
  if (m->isStatic) {
    e.violation(e.fn() + " used for the static method " + m->qualifiedName());
    return Returned<R>::zero();
  }
  if (!Returned<R>::accepts(m->parsed.result.kind)) {
    e.violation(e.fn() + " used for " + m->qualifiedName() + ", which returns " + m->parsed.result.readable());
    return Returned<R>::zero();
  }
  e.requireExceptionCheck();
  if (!self) {
    e.raise("java/lang/NullPointerException", "method " + m->name + " called on null");
    return Returned<R>::zero();
  }
  if (!isSubclass(self->cls.get(), m->holder)) {
    e.violation("Wrong object class or methodID passed to JNI call: a " + self->cls->name + " has no " +
                m->qualifiedName());
    return Returned<R>::zero();
  }
  Args args;
  if (!readArgs(e, *m, source, args)) return Returned<R>::zero();
  if (e.exceptionPending()) return Returned<R>::zero();  // already a violation; no Java code runs
  // Virtual dispatch: the receiver's own class may override the method.
  const MethodData* target = e.state().findMethod(*self->cls, m->name, m->signature);
  const Value result = runJava(e.lock(), e.state(), e.thread(), *target, self, args);
  if (e.exceptionPending()) return Returned<R>::zero();
  return Returned<R>::from(e, result);
}

template <typename R>
R JNICALL callMethod(JNIEnv* env, jobject obj, jmethodID mid, ...) {
  va_list ap;
  va_start(ap, mid);
  if constexpr (std::is_void_v<R>) {
    callVirtual<R>(env, "", obj, mid, ArgSource(&ap));
    va_end(ap);
  } else {
    const R r = callVirtual<R>(env, "", obj, mid, ArgSource(&ap));
    va_end(ap);
    return r;
  }
}

template <typename R>
R JNICALL callMethodV(JNIEnv* env, jobject obj, jmethodID mid, va_list args) {
  va_list ap;
  va_copy(ap, args);
  if constexpr (std::is_void_v<R>) {
    callVirtual<R>(env, "V", obj, mid, ArgSource(&ap));
    va_end(ap);
  } else {
    const R r = callVirtual<R>(env, "V", obj, mid, ArgSource(&ap));
    va_end(ap);
    return r;
  }
}

template <typename R>
R JNICALL callMethodA(JNIEnv* env, jobject obj, jmethodID mid, const jvalue* args) {
  return callVirtual<R>(env, "A", obj, mid, ArgSource(args));
}

template <typename R>
R callStatic(JNIEnv* env, const char* suffix, jclass clazz, jmethodID mid, ArgSource source) {
  Entry e(env, std::string("CallStatic") + Returned<R>::name + "Method" + suffix, Pending::Forbidden);
  if (!e.ok()) return Returned<R>::zero();
  ClassPtr cls;
  if (!e.resolveClass(clazz, cls)) return Returned<R>::zero();
  const MethodData* m = methodOf(e, mid);
  if (!m) return Returned<R>::zero();
  if (!m->isStatic) {
    e.violation(e.fn() + " used for " + m->qualifiedName() + ", which is not static");
    return Returned<R>::zero();
  }
  if (!Returned<R>::accepts(m->parsed.result.kind)) {
    e.violation(e.fn() + " used for " + m->qualifiedName() + ", which returns " + m->parsed.result.readable());
    return Returned<R>::zero();
  }
  e.requireExceptionCheck();
  if (!isSubclass(cls.get(), m->holder)) {
    e.violation("Wrong class or methodID passed to JNI call: " + cls->name + " has no " + m->qualifiedName());
    return Returned<R>::zero();
  }
  Args args;
  if (!readArgs(e, *m, source, args)) return Returned<R>::zero();
  if (e.exceptionPending()) return Returned<R>::zero();
  const Value result = runJava(e.lock(), e.state(), e.thread(), *m, m->holder->mirror, args);
  if (e.exceptionPending()) return Returned<R>::zero();
  return Returned<R>::from(e, result);
}

template <typename R>
R JNICALL callStaticMethod(JNIEnv* env, jclass clazz, jmethodID mid, ...) {
  va_list ap;
  va_start(ap, mid);
  if constexpr (std::is_void_v<R>) {
    callStatic<R>(env, "", clazz, mid, ArgSource(&ap));
    va_end(ap);
  } else {
    const R r = callStatic<R>(env, "", clazz, mid, ArgSource(&ap));
    va_end(ap);
    return r;
  }
}

template <typename R>
R JNICALL callStaticMethodV(JNIEnv* env, jclass clazz, jmethodID mid, va_list args) {
  va_list ap;
  va_copy(ap, args);
  if constexpr (std::is_void_v<R>) {
    callStatic<R>(env, "V", clazz, mid, ArgSource(&ap));
    va_end(ap);
  } else {
    const R r = callStatic<R>(env, "V", clazz, mid, ArgSource(&ap));
    va_end(ap);
    return r;
  }
}

template <typename R>
R JNICALL callStaticMethodA(JNIEnv* env, jclass clazz, jmethodID mid, const jvalue* args) {
  return callStatic<R>(env, "A", clazz, mid, ArgSource(args));
}

jobject construct(JNIEnv* env, const char* fn, jclass clazz, jmethodID mid, ArgSource source) {
  Entry e(env, fn, Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(clazz, cls)) return nullptr;
  const MethodData* m = methodOf(e, mid);
  if (!m) return nullptr;
  if (!m->isConstructor()) {
    e.violation("not a constructor: " + m->qualifiedName());
    return nullptr;
  }
  if (m->holder != cls.get()) {
    e.violation("Wrong object class or methodID passed to JNI call: " + m->qualifiedName() +
                " does not construct a " + cls->name);
    return nullptr;
  }
  if (cls->isArray()) {
    e.violation("an array cannot be made with " + e.fn() + ": " + cls->name);
    return nullptr;
  }
  Args args;
  if (!readArgs(e, *m, source, args)) return nullptr;
  if (e.exceptionPending()) return nullptr;
  if (e.state().allocationFails(Alloc::Object)) {
    e.raise("java/lang/OutOfMemoryError", "Java heap space");
    return nullptr;
  }
  const ObjPtr obj = e.state().newInstance(cls);
  runJava(e.lock(), e.state(), e.thread(), *m, obj, args);
  if (e.exceptionPending()) return nullptr;
  return e.local(obj);
}

jobject JNICALL newObject(JNIEnv* env, jclass clazz, jmethodID mid, ...) {
  va_list ap;
  va_start(ap, mid);
  const jobject r = construct(env, "NewObject", clazz, mid, ArgSource(&ap));
  va_end(ap);
  return r;
}

jobject JNICALL newObjectV(JNIEnv* env, jclass clazz, jmethodID mid, va_list args) {
  va_list ap;
  va_copy(ap, args);
  const jobject r = construct(env, "NewObjectV", clazz, mid, ArgSource(&ap));
  va_end(ap);
  return r;
}

jobject JNICALL newObjectA(JNIEnv* env, jclass clazz, jmethodID mid, const jvalue* args) {
  return construct(env, "NewObjectA", clazz, mid, ArgSource(args));
}

}  // namespace

void installCallFunctions(JNINativeInterface_& t) {
  t.NewObject = &newObject;
  t.NewObjectV = &newObjectV;
  t.NewObjectA = &newObjectA;

#define FAKEJVM_INSTALL_CALLS(Name, Type)                    \
  t.Call##Name##Method = &callMethod<Type>;                  \
  t.Call##Name##MethodV = &callMethodV<Type>;                \
  t.Call##Name##MethodA = &callMethodA<Type>;                \
  t.CallStatic##Name##Method = &callStaticMethod<Type>;      \
  t.CallStatic##Name##MethodV = &callStaticMethodV<Type>;    \
  t.CallStatic##Name##MethodA = &callStaticMethodA<Type>;

  FAKEJVM_INSTALL_CALLS(Object, jobject)
  FAKEJVM_INSTALL_CALLS(Boolean, jboolean)
  FAKEJVM_INSTALL_CALLS(Byte, jbyte)
  FAKEJVM_INSTALL_CALLS(Char, jchar)
  FAKEJVM_INSTALL_CALLS(Short, jshort)
  FAKEJVM_INSTALL_CALLS(Int, jint)
  FAKEJVM_INSTALL_CALLS(Long, jlong)
  FAKEJVM_INSTALL_CALLS(Float, jfloat)
  FAKEJVM_INSTALL_CALLS(Double, jdouble)
  FAKEJVM_INSTALL_CALLS(Void, void)
#undef FAKEJVM_INSTALL_CALLS
}

}  // namespace fakejvm::detail
