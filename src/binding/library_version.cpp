// The version the library was built as, for the Java classes to check right after they load it: a library
// of another release fails there, with both versions, rather than at the first native it lacks.
#include <jni.h>

// LUMAPIJ_VERSION: the project's version, defined by the build.

extern "C" JNIEXPORT jstring JNICALL Java_com_Korvex_Airvane_API_NativeLibrary_nativeVersion(JNIEnv* env, jclass) {
  return env->NewStringUTF(LUMAPIJ_VERSION);  // null with OutOfMemoryError pending, which Java then sees
}
