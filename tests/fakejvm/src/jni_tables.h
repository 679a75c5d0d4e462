// The function tables behind every JNIEnv and the JavaVM of the fake virtual machine.
#pragma once

#include <jni.h>

namespace fakejvm::detail {

const JNINativeInterface_* nativeInterface();
const JNIInvokeInterface_* invokeInterface();

// Each part of the JNIEnv fills its own functions into the table.
void installClassFunctions(JNINativeInterface_& table);
void installCallFunctions(JNINativeInterface_& table);
void installExceptionFunctions(JNINativeInterface_& table);
void installReferenceFunctions(JNINativeInterface_& table);
void installStringFunctions(JNINativeInterface_& table);
void installArrayFunctions(JNINativeInterface_& table);
void installVmFunctions(JNINativeInterface_& table);
// Every slot, each recording "unimplemented: <name>".
void installUnimplemented(JNINativeInterface_& table);

}  // namespace fakejvm::detail
