// JNI functions about Java exceptions: raising, testing, clearing and describing them.
#include <cstdio>

#include "entry.h"
#include "jni_tables.h"
#include "text.h"

namespace fakejvm::detail {

namespace {

const char* const kNotThrowable =
    "JNI Throw or ThrowNew received a class argument that is not a Throwable or Throwable subclass";

jint JNICALL throwObject(JNIEnv* env, jthrowable obj) {
  Entry e(env, "Throw", Pending::Forbidden);
  ObjPtr o;
  if (!e.ok() || !e.resolve(obj, o)) return JNI_ERR;
  if (!o) {
    e.violation("JNI Throw called with NULL throwable");
    return JNI_ERR;
  }
  if (!e.state().isThrowable(o->cls.get())) {
    e.violation(std::string(kNotThrowable) + " (a " + o->cls->name + ")");
    return JNI_ERR;
  }
  e.thread().pending = o;
  return JNI_OK;
}

jint JNICALL throwNew(JNIEnv* env, jclass clazz, const char* message) {
  Entry e(env, "ThrowNew", Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(clazz, cls)) return JNI_ERR;
  if (!e.state().isThrowable(cls.get())) {
    e.violation(std::string(kNotThrowable) + " (" + cls->name + ")");
    return JNI_ERR;
  }
  const ObjPtr t = e.state().newInstance(cls);
  if (message) {
    std::u16string units;
    if (!fromModifiedUtf8(message, units)) e.violation("message is not modified UTF-8");
    t->props["message"] = Value(Object(e.state().newString(units)));
  }
  e.thread().pending = t;
  return JNI_OK;
}

jthrowable JNICALL exceptionOccurred(JNIEnv* env) {
  Entry e(env, "ExceptionOccurred", Pending::Allowed);
  if (!e.ok()) return nullptr;
  e.thread().checkDueFrom.clear();
  return static_cast<jthrowable>(e.local(e.thread().pending));
}

void JNICALL exceptionDescribe(JNIEnv* env) {
  Entry e(env, "ExceptionDescribe", Pending::Allowed);
  if (!e.ok() || !e.thread().pending) return;
  const Object t(e.thread().pending);
  std::fprintf(stderr, "Exception in thread \"%s\" %s%s%s\n", e.thread().name.c_str(), t.className().c_str(),
               t.message().empty() ? "" : ": ", t.message().c_str());
  e.thread().pending.reset();  // describing clears the exception, as in a JVM
}

void JNICALL exceptionClear(JNIEnv* env) {
  Entry e(env, "ExceptionClear", Pending::Allowed);
  if (!e.ok()) return;
  e.thread().checkDueFrom.clear();
  e.thread().pending.reset();
}

jboolean JNICALL exceptionCheck(JNIEnv* env) {
  Entry e(env, "ExceptionCheck", Pending::Allowed);
  if (!e.ok()) return JNI_FALSE;
  e.thread().checkDueFrom.clear();
  return e.thread().pending ? JNI_TRUE : JNI_FALSE;
}

void JNICALL fatalError(JNIEnv* env, const char* message) {
  Entry e(env, "FatalError", Pending::Forbidden);
  if (!e.ok()) return;
  // A JVM would end the process here; the test learns of it as a violation instead.
  e.violation(std::string("fatal error: ") + (message ? message : "(null)"));
}

}  // namespace

void installExceptionFunctions(JNINativeInterface_& t) {
  t.Throw = &throwObject;
  t.ThrowNew = &throwNew;
  t.ExceptionOccurred = &exceptionOccurred;
  t.ExceptionDescribe = &exceptionDescribe;
  t.ExceptionClear = &exceptionClear;
  t.ExceptionCheck = &exceptionCheck;
  t.FatalError = &fatalError;
}

}  // namespace fakejvm::detail
