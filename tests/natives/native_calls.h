// Calling the request natives of the loaded bridge by their JNI names with the fake virtual machine, and
// reading back what the stand-in service logged of each call.
#ifndef LUMAPIJ_TESTS_NATIVES_NATIVE_CALLS_H
#define LUMAPIJ_TESTS_NATIVES_NATIVE_CALLS_H

#include <jni.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fakejvm/fakejvm.h"

namespace natives_test {

// One Java argument of a native: an object (a null Object is a null reference) or an int.
struct JavaArg {
  JavaArg(const fakejvm::Object& o) : object(o) {}  // NOLINT: reads as the Java call it stands for
  JavaArg(jint v) : isInt(true), value(v) {}        // NOLINT
  bool isInt = false;
  fakejvm::Object object;
  jint value = 0;
};

// Calls native `method` of eWirelessAPI on `api` from the calling (attached) thread, inside the frame that
// a virtual machine makes around a native call. A pending exception stays pending for the caller to take.
jint CallNative(fakejvm::Vm& vm, const std::string& method, const fakejvm::Object& api,
                const std::vector<JavaArg>& args);

// An argument as the stand-in logged it. For a text, `text` is absent when a null pointer was passed.
struct LoggedArg {
  int kind = 0;  // LUMAPI_ARG_INT, LUMAPI_ARG_POINTER, LUMAPI_ARG_TEXT
  int64_t value = 0;
  std::optional<std::u16string> text;
};

struct LoggedCall {
  std::string operation;
  std::vector<LoggedArg> args;
  uint32_t threadId = 0;
};

// The stand-in's call log, oldest first.
std::vector<LoggedCall> LoggedCalls();
// The logged calls of `operation`, oldest first.
std::vector<LoggedCall> LoggedCallsOf(const std::string& operation);

// Readable forms for failure messages.
std::string Describe(const std::u16string& units);
std::string Describe(const std::optional<std::u16string>& text);
void PrintTo(const LoggedCall& call, std::ostream* os);

}  // namespace natives_test

#endif  // LUMAPIJ_TESTS_NATIVES_NATIVE_CALLS_H
