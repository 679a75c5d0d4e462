// Buffers that a native allocates for the length of one call. The product is a 32-bit process, where no
// object may reach 2 GiB; a buffer is refused before any size arithmetic could wrap, both targets keep
// the same limit, and a buffer that cannot be had is reported to Java, never by a C++ exception.
#ifndef LUMAPIJ_NATIVE_BUFFER_H
#define LUMAPIJ_NATIVE_BUFFER_H

#include <jni.h>
#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#include <memory>

// The largest buffer, in bytes, that a native asks for: the largest object of a 32-bit process.
constexpr size_t kLargestBufferBytes = INT32_MAX;
constexpr size_t kLargestBufferUnits = kLargestBufferBytes / sizeof(WCHAR);

// Raises OutOfMemoryError saying what could not be had.
void ThrowOutOfMemory(JNIEnv* env, const char* what);

// `units` uninitialised UTF-16 units, or null with OutOfMemoryError pending when more than
// kLargestBufferUnits are asked for or the allocation fails.
std::unique_ptr<WCHAR[]> NewUnits(JNIEnv* env, size_t units, const char* what);

#endif  // LUMAPIJ_NATIVE_BUFFER_H
