// Checks of the Java arguments that every native makes before it calls the service library.
#ifndef LUMAPIJ_NATIVE_ARGUMENTS_H
#define LUMAPIJ_NATIVE_ARGUMENTS_H

#include <jni.h>

#include "binding/jni_helpers.h"

// False, with a NullPointerException naming the parameter pending, when `reference` is null. No JNI call
// is ever made on a null reference.
bool RequireNonNull(JNIEnv* env, jobject reference, const char* parameter);

// The handle inside an eInterfaceHandle argument. False when it is null, lacks the accessor, or the
// accessor threw: the exception is then pending and the native must not call the service, which would
// otherwise act on an invented handle.
bool ReadHandleArgument(JNIEnv* env, jobject handleObject, const char* parameter, jint* handle);

#endif  // LUMAPIJ_NATIVE_ARGUMENTS_H
