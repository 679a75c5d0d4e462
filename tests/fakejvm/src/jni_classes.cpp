// JNI functions about classes: FindClass, GetObjectClass, GetMethodID and the subtype questions.
#include "entry.h"
#include "jni_tables.h"

namespace fakejvm::detail {

namespace {

jclass JNICALL findClass(JNIEnv* env, const char* name) {
  Entry e(env, "FindClass", Pending::Forbidden);
  if (!e.ok()) return nullptr;
  if (!name) {
    e.violation("null class name");
    return nullptr;
  }
  const std::string n(name);
  if (n.size() >= 2 && n[0] == 'L' && n.back() == ';') {
    e.violation("JNI FindClass received a bad class descriptor \"" + n +
                "\"; a class name has no leading \"L\" or trailing \";\"");
  }
  const ClassPtr cls = e.state().findClass(n);
  if (!cls) {
    e.raise("java/lang/NoClassDefFoundError", n);
    return nullptr;
  }
  return static_cast<jclass>(e.local(cls->mirror));
}

jclass JNICALL getSuperclass(JNIEnv* env, jclass sub) {
  Entry e(env, "GetSuperclass", Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(sub, cls) || !cls->super) return nullptr;
  return static_cast<jclass>(e.local(cls->super->mirror));
}

jboolean JNICALL isAssignableFrom(JNIEnv* env, jclass sub, jclass sup) {
  Entry e(env, "IsAssignableFrom", Pending::Forbidden);
  ClassPtr a;
  ClassPtr b;
  if (!e.ok() || !e.resolveClass(sub, a) || !e.resolveClass(sup, b)) return JNI_FALSE;
  return isSubclass(a.get(), b.get()) ? JNI_TRUE : JNI_FALSE;
}

jclass JNICALL getObjectClass(JNIEnv* env, jobject obj) {
  Entry e(env, "GetObjectClass", Pending::Forbidden);
  ObjPtr o;
  if (!e.ok() || !e.resolve(obj, o)) return nullptr;
  if (!o) {
    // HotSpot dereferences the object without a test and crashes; here the caller gets an NPE too.
    e.violation("null object (a Java virtual machine crashes here)");
    e.raise("java/lang/NullPointerException", "GetObjectClass of null");
    return nullptr;
  }
  return static_cast<jclass>(e.local(o->cls->mirror));
}

jboolean JNICALL isInstanceOf(JNIEnv* env, jobject obj, jclass clazz) {
  Entry e(env, "IsInstanceOf", Pending::Forbidden);
  ObjPtr o;
  ClassPtr cls;
  if (!e.ok() || !e.resolve(obj, o) || !e.resolveClass(clazz, cls)) return JNI_FALSE;
  if (!o) return JNI_TRUE;  // null is an instance of every class, in JNI
  return isSubclass(o->cls.get(), cls.get()) ? JNI_TRUE : JNI_FALSE;
}

jmethodID JNICALL getMethodID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
  Entry e(env, "GetMethodID", Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(clazz, cls)) return nullptr;
  if (!name || !sig) {
    e.violation(std::string("null method ") + (name ? "signature" : "name"));
    return nullptr;
  }
  const MethodData* m = e.state().findMethod(*cls, name, sig);
  if (!m) {
    e.raise("java/lang/NoSuchMethodError", cls->name + "." + name + sig);
    return nullptr;
  }
  return reinterpret_cast<jmethodID>(const_cast<MethodData*>(m));
}

}  // namespace

void installClassFunctions(JNINativeInterface_& t) {
  t.FindClass = &findClass;
  t.GetSuperclass = &getSuperclass;
  t.IsAssignableFrom = &isAssignableFrom;
  t.GetObjectClass = &getObjectClass;
  t.IsInstanceOf = &isInstanceOf;
  t.GetMethodID = &getMethodID;
}

}  // namespace fakejvm::detail
