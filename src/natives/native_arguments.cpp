#include "native_arguments.h"

#include <stdio.h>

bool RequireNonNull(JNIEnv* env, jobject reference, const char* parameter) {
  if (reference != nullptr) return true;
  // A fixed buffer: the message is made without an allocation that could fail inside the native.
  char message[64];
  snprintf(message, sizeof message, "%s is null", parameter);
  ThrowJava(env, "java/lang/NullPointerException", message);
  return false;
}

bool ReadHandleArgument(JNIEnv* env, jobject handleObject, const char* parameter, jint* handle) {
  if (!RequireNonNull(env, handleObject, parameter)) return false;
  *handle = ReadInterfaceHandle(env, handleObject);
  return !env->ExceptionCheck();
}
