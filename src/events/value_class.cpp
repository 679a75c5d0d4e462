#include "value_class.h"

#include <string.h>

#include "binding/scoped_jni.h"

namespace {

// The loader that defined `cls`: read from the Class object's own field where the virtual machine has
// one (a field read, where Class.getClassLoader() is a call into Java), else asked in Java. Null for the
// bootstrap loader, or with an exception pending when it cannot be had.
jobject DefiningLoader(JNIEnv* env, jclass classClass, jfieldID loaderField, jclass cls) {
  if (loaderField != nullptr) return env->GetObjectField(cls, loaderField);
  const jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
  if (getClassLoader == nullptr) return nullptr;
  return env->CallObjectMethod(cls, getClassLoader);
}

jclass LoadClass(JNIEnv* env, jobject loader, const char* name) {
  char binaryName[128];  // the value classes' names are short and fixed
  const size_t length = strlen(name);
  if (length >= sizeof binaryName) return nullptr;
  for (size_t i = 0; i <= length; ++i) binaryName[i] = name[i] == '/' ? '.' : name[i];

  const ScopedLocalRef<jclass> loaderClass(env, env->FindClass("java/lang/ClassLoader"));
  if (!loaderClass) return nullptr;
  const jmethodID loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
  if (loadClass == nullptr) return nullptr;
  const ScopedLocalRef<jstring> nameText(env, env->NewStringUTF(binaryName));
  if (!nameText) return nullptr;
  const jobject loaded = env->CallObjectMethod(loader, loadClass, nameText.get());
  if (env->ExceptionCheck()) return nullptr;  // ClassNotFoundException, or the loader's own failure
  return static_cast<jclass>(loaded);
}

}  // namespace

// The references made here belong to the dispatch's local frame, which frees them with the event.
jclass FindValueClass(JNIEnv* env, jclass apiClass, const char* name) {
  const jclass classClass = env->GetObjectClass(apiClass);
  if (classClass == nullptr) return nullptr;
  const jfieldID loaderField = env->GetFieldID(classClass, "classLoader", "Ljava/lang/ClassLoader;");
  if (loaderField == nullptr) env->ExceptionClear();  // a virtual machine without the field: ask in Java
  const jobject loader = DefiningLoader(env, classClass, loaderField, apiClass);
  if (env->ExceptionCheck()) return nullptr;

  // The event thread has no Java frame, so FindClass resolves through the system class loader. What it
  // finds is the class the API's loader means when that loader defined it (the usual single class
  // path); for a class of the bootstrap loader, FindClass is the way. Otherwise (an application
  // server's or plug-in host's loader, or another copy of the classes on the system class path) the
  // API's loader itself is asked.
  const jclass found = env->FindClass(name);
  if (found == nullptr) {
    env->ExceptionClear();  // unknown to the system class loader
  } else if (loader == nullptr) {
    return found;
  } else {
    const jobject definer = DefiningLoader(env, classClass, loaderField, found);
    if (env->ExceptionCheck()) return nullptr;
    if (env->IsSameObject(definer, loader)) return found;
  }
  return loader != nullptr ? LoadClass(env, loader, name) : nullptr;
}
