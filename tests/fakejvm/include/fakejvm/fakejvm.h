// Everything a test of JNI code needs from the fake virtual machine.
//
//   fakejvm::Vm vm;  // the calling thread is attached, as Java's main thread
//   vm.defineClass("com/Korvex/Airvane/API/eInterfaceHandle")
//       .constructor("(I)V", fakejvm::storeArgs({"handle"}))
//       .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
//       .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
//   fakejvm::Object handle = vm.newObject("com/Korvex/Airvane/API/eInterfaceHandle", "(I)V", {7});
//   {
//     fakejvm::NativeCall call(vm);  // the frame a JVM makes around a native method
//     status = nativeUnderTest(call.env(), call.ref(api), call.ref(handle));
//   }
//   EXPECT_EQ(fakejvm::Value(9), handle.get("handle"));
//   EXPECT_TRUE(fakejvm::NoViolations(vm));
//   EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
//
// Method implementations are callables (Env&, Object& self, const Args&) returning void or a value;
// vm.calls() and vm.callsTo(name) log every completed call, with its arguments.
#pragma once

#include "fakejvm/attached_thread.h"
#include "fakejvm/class_builder.h"
#include "fakejvm/common_methods.h"
#include "fakejvm/env.h"
#include "fakejvm/gtest.h"
#include "fakejvm/native_call.h"
#include "fakejvm/object.h"
#include "fakejvm/value.h"
#include "fakejvm/vm.h"
