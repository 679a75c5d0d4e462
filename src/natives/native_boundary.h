// The edge between a native and the virtual machine for natives whose work uses standard containers or
// streams, which report a failed allocation by throwing. A C++ exception that reached the virtual
// machine would end the process; here it ends the native instead.
#ifndef LUMAPIJ_NATIVE_BOUNDARY_H
#define LUMAPIJ_NATIVE_BOUNDARY_H

#include <jni.h>

#include <exception>
#include <new>
#include <stdexcept>

#include "binding/jni_helpers.h"
#include "native_buffer.h"

// The result of `body`; when it throws, 0 with a Java exception pending: OutOfMemoryError for memory or
// a size that a container refuses, InternalError for anything else. A Java exception that is already
// pending stays, as the one the caller sees.
template <typename Body>
jint CatchAtNativeBoundary(JNIEnv* env, Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    if (!env->ExceptionCheck()) ThrowOutOfMemory(env, "no room for a buffer of the native");
  } catch (const std::length_error&) {
    if (!env->ExceptionCheck()) ThrowOutOfMemory(env, "a buffer of the native would be too large");
  } catch (...) {
    if (!env->ExceptionCheck()) ThrowJava(env, "java/lang/InternalError", "a native failed unexpectedly");
  }
  return 0;
}

#endif  // LUMAPIJ_NATIVE_BOUNDARY_H
