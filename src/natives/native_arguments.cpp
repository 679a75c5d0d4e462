#include "native_arguments.h"

#include <string>

bool RequireNonNull(JNIEnv* env, jobject reference, const char* parameter) {
  if (reference != nullptr) return true;
  const std::string message = std::string(parameter) + " is null";
  ThrowJava(env, "java/lang/NullPointerException", message.c_str());
  return false;
}

bool ReadHandleArgument(JNIEnv* env, jobject handleObject, const char* parameter, jint* handle) {
  if (!RequireNonNull(env, handleObject, parameter)) return false;
  *handle = ReadInterfaceHandle(env, handleObject);
  return !env->ExceptionCheck();
}
