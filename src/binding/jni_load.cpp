// The JVM's calls when it loads and unloads this library, made on the loading (or unloading) thread
// outside the Windows loader lock: the place for the work that DllMain must not do.
#include <jni.h>

#include "../trace/trace_client.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) {
  MakeProcessTraceClient();
  return JNI_VERSION_1_2;
}

// An event thread of a closed session may still be ending (it holds its own reference to this library,
// so the library stays mapped until it has); the trace client it may still use goes with the last
// such thread instead (trace_client.h).
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { DestroyProcessTraceClient(); }
