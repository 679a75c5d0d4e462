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
  if (!m || m->isStatic) {  // HotSpot: a static method is no method for GetMethodID, and the reverse
    e.raise("java/lang/NoSuchMethodError", cls->name + "." + name + sig);
    return nullptr;
  }
  return reinterpret_cast<jmethodID>(const_cast<MethodData*>(m));
}

jmethodID JNICALL getStaticMethodID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
  Entry e(env, "GetStaticMethodID", Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(clazz, cls)) return nullptr;
  if (!name || !sig) {
    e.violation(std::string("null method ") + (name ? "signature" : "name"));
    return nullptr;
  }
  const MethodData* m = e.state().findMethod(*cls, name, sig);
  if (!m || !m->isStatic) {
    e.raise("java/lang/NoSuchMethodError", cls->name + "." + name + sig);
    return nullptr;
  }
  return reinterpret_cast<jmethodID>(const_cast<MethodData*>(m));
}

jfieldID JNICALL getFieldID(JNIEnv* env, jclass clazz, const char* name, const char* sig) {
  Entry e(env, "GetFieldID", Pending::Forbidden);
  ClassPtr cls;
  if (!e.ok() || !e.resolveClass(clazz, cls)) return nullptr;
  if (!name || !sig) {
    e.violation(std::string("null field ") + (name ? "signature" : "name"));
    return nullptr;
  }
  for (const ClassData* c = cls.get(); c; c = c->super.get()) {
    const auto it = c->fields.find({name, sig});
    if (it != c->fields.end()) return reinterpret_cast<jfieldID>(it->second.get());
  }
  e.raise("java/lang/NoSuchFieldError", std::string(name));
  return nullptr;
}

jobject JNICALL getObjectField(JNIEnv* env, jobject obj, jfieldID fid) {
  Entry e(env, "GetObjectField", Pending::Forbidden);
  ObjPtr self;
  if (!e.ok() || !e.resolve(obj, self)) return nullptr;
  if (!self) {
    e.violation("GetObjectField of null");
    return nullptr;
  }
  const auto* field = reinterpret_cast<const FieldData*>(fid);
  bool known = false;
  for (const ClassData* c = self->cls.get(); c && !known; c = c->super.get()) {
    for (const auto& entry : c->fields) known = known || entry.second.get() == field;
  }
  if (!known) {
    e.violation("Wrong field ID passed to JNI: a " + self->cls->name + " has no such field");
    return nullptr;
  }
  const ObjPtr value = field->read(*self);
  return value ? e.local(value) : nullptr;
}

}  // namespace

void installClassFunctions(JNINativeInterface_& t) {
  t.FindClass = &findClass;
  t.GetSuperclass = &getSuperclass;
  t.IsAssignableFrom = &isAssignableFrom;
  t.GetObjectClass = &getObjectClass;
  t.IsInstanceOf = &isInstanceOf;
  t.GetMethodID = &getMethodID;
  t.GetStaticMethodID = &getStaticMethodID;
  t.GetFieldID = &getFieldID;
  t.GetObjectField = &getObjectField;
}

}  // namespace fakejvm::detail
