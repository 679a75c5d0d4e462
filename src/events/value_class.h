// The value classes that events build, found as the application sees them.
#ifndef LUMAPIJ_VALUE_CLASS_H
#define LUMAPIJ_VALUE_CLASS_H

#include <jni.h>

// The class `name` (JNI form, "com/Korvex/Airvane/API/eNetworkStatus") as the class loader of
// `apiClass` resolves it, so that an application server's or plug-in host's own loader supplies the
// classes that its eWirelessAPI was built against; for a class of the bootstrap loader, FindClass.
// Looked up afresh at every call. A local reference, or null with a Java exception pending.
jclass FindValueClass(JNIEnv* env, jclass apiClass, const char* name);

#endif  // LUMAPIJ_VALUE_CLASS_H
