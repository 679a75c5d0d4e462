// The JVM's calls when it loads and unloads this library, made on the loading (or unloading) thread
// outside the Windows loader lock: the place for the work that DllMain must not do.
#include <jni.h>

#include "../trace/trace_client.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
  MakeProcessTraceClient();
  return JNI_VERSION_1_2;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { DestroyProcessTraceClient(); }
