// Small routines shared by the natives and the event cases: the interface handle inside a Java
// eInterfaceHandle object, and text between the ANSI code page and UTF-16.
#ifndef LUMAPIJ_JNI_HELPERS_H
#define LUMAPIJ_JNI_HELPERS_H

#include <jni.h>
#include <windows.h>

#include "scoped_jni.h"

// Calls the object's "getInterfaceHandle" "()I", looked up on the object's own class. A null object
// raises NullPointerException; a class without the accessor leaves NoSuchMethodError pending; in both
// cases, and when the accessor throws, the result is 0 and the exception stays pending for the caller.
jint ReadInterfaceHandle(JNIEnv* env, jobject handleObject);

// Calls the object's "setInterfaceHandle" "(I)V" with `value`, with the same failure behaviour.
void WriteInterfaceHandle(JNIEnv* env, jobject handleObject, jint value);

// Converts NUL-terminated ANSI text into `destination`, which holds `capacity` UTF-16 units. Returns
// `destination`; a conversion that fails leaves an empty string.
WCHAR* AnsiToWide(WCHAR* destination, const char* source, int capacity);

// Converts NUL-terminated UTF-16 text into `destination`, which holds `capacity` bytes of the ANSI code
// page. Returns `destination`. The result is always NUL-terminated inside the buffer: text that does not
// fit is cut after the last whole character that does.
char* WideToAnsi(char* destination, const WCHAR* source, int capacity);

// Raises a Java exception of class `className` with `message`; used where the bridge refuses an argument.
void ThrowJava(JNIEnv* env, const char* className, const char* message);

#endif  // LUMAPIJ_JNI_HELPERS_H
