#include "value_class.h"

#include <string.h>

#include "binding/scoped_jni.h"

namespace {

// The event thread has no Java frame, so FindClass there resolves through the system class loader,
// which may not know the application's classes or may know other copies of them.
jobject ClassLoaderOf(JNIEnv* env, jclass cls) {
  const ScopedLocalRef<jclass> classClass(env, env->GetObjectClass(cls));
  if (!classClass) return nullptr;
  const jmethodID getClassLoader = env->GetMethodID(classClass.get(), "getClassLoader", "()Ljava/lang/ClassLoader;");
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

jclass FindValueClass(JNIEnv* env, jclass apiClass, const char* name) {
  const ScopedLocalRef<jobject> loader(env, ClassLoaderOf(env, apiClass));
  if (env->ExceptionCheck()) return nullptr;
  if (!loader) return env->FindClass(name);  // the bootstrap loader
  return LoadClass(env, loader.get(), name);
}
