#include "native_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "bridge_harness.h"
#include "lumapi_control.h"

namespace natives_test {

namespace {

// Every Java parameter of these natives is an object (string, handle, vector, statistics) or an int, and
// the JNI reference types all share one representation, so these shapes cover them all.
using Shape0 = jint(JNICALL*)(JNIEnv*, jobject);
using Shape1 = jint(JNICALL*)(JNIEnv*, jobject, jobject);
using ShapeLI = jint(JNICALL*)(JNIEnv*, jobject, jobject, jint);
using Shape2 = jint(JNICALL*)(JNIEnv*, jobject, jobject, jobject);
using Shape3 = jint(JNICALL*)(JNIEnv*, jobject, jobject, jobject, jobject);
using Shape4 = jint(JNICALL*)(JNIEnv*, jobject, jobject, jobject, jobject, jobject);

// Fills the stack below the caller with a pattern, so that a native that hands Java a local it never set
// hands it this pattern rather than a zero left there by chance.
__attribute__((noinline)) void DirtyStack() {
  volatile unsigned char area[16384];
  for (size_t i = 0; i < sizeof area; ++i) area[i] = 0xA5;
}

template <typename Fn>
Fn Export(const std::string& method) {
  return bridge_test::BridgeLibrary::Get().Native<Fn>(method);
}

}  // namespace

jint CallNative(fakejvm::Vm& vm, const std::string& method, const fakejvm::Object& api,
                const std::vector<JavaArg>& args) {
  std::string shape;
  for (const JavaArg& arg : args) shape += arg.isInt ? 'I' : 'L';
  if (Export<Shape0>(method) == nullptr) {
    ADD_FAILURE() << "the bridge exports no native " << method;
    return 0;
  }

  // Looked up before the stack is dirtied, so that nothing runs between the pattern and the native.
  void* const native = reinterpret_cast<void*>(Export<Shape0>(method));
  fakejvm::NativeCall call(vm);
  std::vector<jobject> refs;
  for (const JavaArg& arg : args) refs.push_back(arg.isInt || arg.object.isNull() ? nullptr : call.ref(arg.object));
  JNIEnv* env = call.env();
  jobject self = call.ref(api);
  refs.resize(4, nullptr);
  const jint intArg = shape == "LI" ? args[1].value : 0;
  const std::vector<std::string> shapes = {"", "L", "LI", "LL", "LLL", "LLLL"};
  const size_t kind = static_cast<size_t>(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
  DirtyStack();
  switch (kind) {
    case 0: return reinterpret_cast<Shape0>(native)(env, self);
    case 1: return reinterpret_cast<Shape1>(native)(env, self, refs[0]);
    case 2: return reinterpret_cast<ShapeLI>(native)(env, self, refs[0], intArg);
    case 3: return reinterpret_cast<Shape2>(native)(env, self, refs[0], refs[1]);
    case 4: return reinterpret_cast<Shape3>(native)(env, self, refs[0], refs[1], refs[2]);
    case 5: return reinterpret_cast<Shape4>(native)(env, self, refs[0], refs[1], refs[2], refs[3]);
    default: break;
  }
  ADD_FAILURE() << "no native of eWirelessAPI takes (" << shape << ")";
  return 0;
}

std::vector<LoggedCall> LoggedCalls() {
  std::vector<LoggedCall> calls;
  for (int i = 0, count = lumapi_ctl_call_count(); i < count; ++i) {
    lumapi_call raw{};
    if (!lumapi_ctl_get_call(i, &raw)) break;
    LoggedCall call;
    call.operation = raw.operation;
    call.threadId = raw.thread_id;
    for (int a = 0; a < raw.argc && a < LUMAPI_MAX_ARGS; ++a) {
      LoggedArg arg;
      arg.kind = raw.kind[a];
      arg.value = raw.value[a];
      if (arg.kind == LUMAPI_ARG_TEXT && arg.value != 0) {
        arg.text = std::u16string(raw.text[a], raw.text[a] + raw.text_units[a]);
      }
      call.args.push_back(arg);
    }
    calls.push_back(call);
  }
  return calls;
}

std::vector<LoggedCall> LoggedCallsOf(const std::string& operation) {
  std::vector<LoggedCall> calls;
  for (const LoggedCall& call : LoggedCalls()) {
    if (call.operation == operation) calls.push_back(call);
  }
  return calls;
}

std::string Describe(const std::u16string& units) {
  std::string text = "u\"";
  for (char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7F) {
      text += static_cast<char>(unit);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%04X", static_cast<unsigned>(unit));
      text += escaped;
    }
  }
  return text + "\" (" + std::to_string(units.size()) + " units)";
}

std::string Describe(const std::optional<std::u16string>& text) { return text ? Describe(*text) : "null"; }

void PrintTo(const LoggedCall& call, std::ostream* os) {
  *os << call.operation << "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    const LoggedArg& arg = call.args[i];
    if (i > 0) *os << ", ";
    if (arg.kind == LUMAPI_ARG_INT) {
      *os << arg.value;
    } else if (arg.kind == LUMAPI_ARG_TEXT) {
      *os << Describe(arg.text);
    } else {
      *os << (arg.value == 0 ? "null" : "pointer");
    }
  }
  *os << ")";
}

}  // namespace natives_test
