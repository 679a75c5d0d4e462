// Arguments that cannot be read: a null reference, a handle object whose accessor throws or is missing, a
// string whose units the virtual machine cannot hand out. Every native stops before the service is
// called, with the exception pending for its Java caller, and makes no JNI call on a null reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "names_files.h"
#include "natives_fixture.h"

namespace natives_test {
namespace {

enum class Param { HandleIn, HandleOut, String, Vector, Statistics, Int };

struct NativeParams {
  const char* native;
  std::vector<std::pair<Param, const char*>> params;  // kind and Java name, in order
};

const std::vector<NativeParams>& AllNatives() {
  static const std::vector<NativeParams> natives = [] {
    std::vector<NativeParams> list;
    for (const char* native :
         {"eCloseInterface", "eDisableTransmitter", "eEnableTransmitter", "eGetBatteryMode", "eGetBatteryStrength",
          "eGetNetworkCapabilities", "eGetNetworkSpecific", "eGetNetworkStatus", "eGetRFModemStatistics",
          "eGetRFModemStatus", "eGetSignalQuality", "eGetSignalStrength", "eResetStatistics", "eResumeInterface",
          "eSendRedialMessage", "eSetActiveInterface", "eSuspendInterface"}) {
      list.push_back({native, {{Param::HandleIn, "handle"}}});
    }
    list.push_back({"eSetBatteryMode", {{Param::HandleIn, "handle"}, {Param::Int, ""}}});
    list.push_back({"eGetActiveInterface", {{Param::HandleOut, "activeHandle"}}});
    list.push_back({"eChangePassword", {{Param::String, "oldPassword"}, {Param::String, "newPassword"}}});
    list.push_back({"eAuthenticate", {{Param::String, "user"}, {Param::String, "password"}}});
    list.push_back({"eUseAdapter", {{Param::HandleIn, "handle"}, {Param::String, "adapter"}}});
    list.push_back(
        {"eOpenInterface", {{Param::String, "connection"}, {Param::String, "interfaceName"}, {Param::HandleOut, "newHandle"}}});
    list.push_back({"eLogon",
                    {{Param::String, "user"}, {Param::String, "password"}, {Param::String, "third"},
                     {Param::String, "fourth"}}});
    list.push_back({"eGetAllInterfaceHandles", {{Param::Vector, "handles"}}});
    list.push_back({"neGetConnectionNames", {{Param::String, "fileName"}}});
    list.push_back({"neGetInterfaceNames", {{Param::String, "connection"}, {Param::String, "fileName"}}});
    list.push_back({"eGetStatistics", {{Param::HandleIn, "handle"}, {Param::Statistics, "statistics"}}});
    return list;
  }();
  return natives;
}

enum class Failure { Null, AccessorThrows, NoAccessor, CharsUnavailable };

struct FailureCase {
  const NativeParams* native;
  size_t param;
  Failure failure;
};

const char* FailureName(Failure f) {
  switch (f) {
    case Failure::Null: return "Null";
    case Failure::AccessorThrows: return "AccessorThrows";
    case Failure::NoAccessor: return "NoAccessor";
    case Failure::CharsUnavailable: return "CharsUnavailable";
  }
  return "?";
}

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.native->native << " " << c.native->params[c.param].second << " " << FailureName(c.failure);
}

// Every way each object or string parameter of every native can fail to be read.
std::vector<FailureCase> AllFailureCases() {
  std::vector<FailureCase> cases;
  for (const NativeParams& native : AllNatives()) {
    for (size_t i = 0; i < native.params.size(); ++i) {
      const Param kind = native.params[i].first;
      if (kind == Param::Int) continue;
      cases.push_back({&native, i, Failure::Null});
      if (kind == Param::HandleIn) {
        cases.push_back({&native, i, Failure::AccessorThrows});
        cases.push_back({&native, i, Failure::NoAccessor});
      }
      if (kind == Param::String) cases.push_back({&native, i, Failure::CharsUnavailable});
    }
  }
  return cases;
}

const char* ExpectedException(Failure f) {
  switch (f) {
    case Failure::Null: return "java/lang/NullPointerException";
    case Failure::AccessorThrows: return "java/lang/IllegalStateException";
    case Failure::NoAccessor: return "java/lang/NoSuchMethodError";
    case Failure::CharsUnavailable: return "java/lang/OutOfMemoryError";
  }
  return "";
}

class ArgumentFailureTest : public NativesTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    NativesTest::SetUp();
    if (HasFatalFailure()) return;
    vm.defineClass("test/ThrowingHandle")
        .method("getInterfaceHandle", "()I", fakejvm::throws("java/lang/IllegalStateException", "no handle"))
        .method("setInterfaceHandle", "(I)V", fakejvm::setter("handle"));
    vm.defineClass("test/NoAccessors");
  }
  TempFolder folder;
};

TEST_P(ArgumentFailureTest, StopsBeforeTheServiceWithTheExceptionPending) {
  const FailureCase& c = GetParam();
  const NativeParams& native = *c.native;
  std::vector<JavaArg> args;
  int stringsBefore = 0;  // strings converted ahead of the failing one, each taking its units once
  for (size_t i = 0; i < native.params.size(); ++i) {
    const auto& [kind, name] = native.params[i];
    if (kind == Param::String && i < c.param) ++stringsBefore;
    if (i == c.param && c.failure == Failure::Null) {
      args.push_back(fakejvm::Object());
      continue;
    }
    switch (kind) {
      case Param::HandleIn:
      case Param::HandleOut:
        if (i == c.param && c.failure == Failure::AccessorThrows) {
          args.push_back(vm.newObject("test/ThrowingHandle"));
        } else if (i == c.param && c.failure == Failure::NoAccessor) {
          args.push_back(vm.newObject("test/NoAccessors"));
        } else {
          args.push_back(Handle(5));
        }
        break;
      case Param::String:
        args.push_back(String(std::string(name) == "fileName" ? folder.Name(u"names.txt") : u"text"));
        break;
      case Param::Vector: args.push_back(NewVector()); break;
      case Param::Statistics: args.push_back(NewStatistics()); break;
      case Param::Int: args.push_back(3); break;
    }
  }
  if (c.failure == Failure::CharsUnavailable) vm.failAllocations(fakejvm::Alloc::StringChars, 1, stringsBefore);

  Call(native.native, args);

  const fakejvm::Object pending = vm.takePendingException();
  ASSERT_FALSE(pending.isNull()) << "no exception pending";
  EXPECT_EQ(ExpectedException(c.failure), pending.className());
  if (c.failure == Failure::Null) {
    EXPECT_NE(std::string::npos, pending.message().find(native.params[c.param].second))
        << "the message names the parameter: \"" << pending.message() << "\"";
  }
  EXPECT_EQ(0, lumapi_ctl_call_count()) << "the service was called";
  EXPECT_TRUE(folder.Entries().empty()) << "no names file";
}

INSTANTIATE_TEST_SUITE_P(EveryObjectAndStringParameter, ArgumentFailureTest, ::testing::ValuesIn(AllFailureCases()),
                         [](const auto& info) {
                           return std::string(info.param.native->native) + "_" +
                                  info.param.native->params[info.param.param].second + "_" +
                                  FailureName(info.param.failure);
                         });

// An object that receives an answer is written after the service has answered; a setter that throws then
// leaves its exception for the caller, and the service's status is still the result.
TEST_F(NativesTest, AnAnswerObjectWhoseSetterThrowsLeavesTheExceptionPending) {
  vm.defineClass("test/RefusingHandle")
      .method("getInterfaceHandle", "()I", fakejvm::getter("handle"))
      .method("setInterfaceHandle", "(I)V", fakejvm::throws("java/lang/IllegalStateException", "read-only"));
  lumapi_ctl_set_active_handle(9, 1);
  lumapi_ctl_set_open_interface_handle(10);

  Call("eGetActiveInterface", {vm.newObject("test/RefusingHandle")});
  EXPECT_EQ("java/lang/IllegalStateException", TakePendingClass());
  Call("eOpenInterface", {String(u"a"), String(u"b"), vm.newObject("test/RefusingHandle")});
  EXPECT_EQ("java/lang/IllegalStateException", TakePendingClass());

  EXPECT_EQ(1, lumapi_ctl_count_calls("eGetActiveInterface"));
  EXPECT_EQ(1, lumapi_ctl_count_calls("eOpenInterface"));
}

}  // namespace
}  // namespace natives_test
