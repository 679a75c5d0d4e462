#include "native_buffer.h"

#include <new>

#include "binding/jni_helpers.h"

void ThrowOutOfMemory(JNIEnv* env, const char* what) { ThrowJava(env, "java/lang/OutOfMemoryError", what); }

std::unique_ptr<WCHAR[]> NewUnits(JNIEnv* env, size_t units, const char* what) {
  // Checked first: past this count the array new-expression would throw rather than give null.
  std::unique_ptr<WCHAR[]> buffer(units <= kLargestBufferUnits ? new (std::nothrow) WCHAR[units] : nullptr);
  if (!buffer) ThrowOutOfMemory(env, what);
  return buffer;
}
