// The natives that forward one interface handle, or nothing, to one service operation: each reaches its
// own operation with the handle read from the Java object, and returns the operation's status unchanged.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "natives_fixture.h"

namespace natives_test {
namespace {

struct Forwarder {
  const char* native;
  const char* operation;
};

// eGetNetworkCapabilities reaches the service's own operation of that name, never eEnableTransmitter.
const Forwarder kHandleForwarders[] = {
    {"eCloseInterface", "eCloseInterface"},
    {"eDisableTransmitter", "eDisableTransmitter"},
    {"eEnableTransmitter", "eEnableTransmitter"},
    {"eGetBatteryMode", "eGetBatteryMode"},
    {"eGetBatteryStrength", "eGetBatteryStrength"},
    {"eGetNetworkCapabilities", "eGetNetworkCapabilities"},
    {"eGetNetworkSpecific", "eGetNetworkSpecific"},
    {"eGetNetworkStatus", "eGetNetworkStatus"},
    {"eGetRFModemStatistics", "eGetRFModemStatistics"},
    {"eGetRFModemStatus", "eGetRFModemStatus"},
    {"eGetSignalQuality", "eGetSignalQuality"},
    {"eGetSignalStrength", "eGetSignalStrength"},
    {"eResetStatistics", "eResetStatistics"},
    {"eResumeInterface", "eResumeInterface"},
    {"eSendRedialMessage", "eSendRedialMessage"},
    {"eSetActiveInterface", "eSetActiveInterface"},
    {"eSuspendInterface", "eSuspendInterface"},
};

const char* const kServiceWideNatives[] = {"eGetConnectionInfo", "eLogoff", "eShutdown"};

class HandleForwardingTest : public NativesTest,
                             public ::testing::WithParamInterface<std::tuple<Forwarder, int>> {};

TEST_P(HandleForwardingTest, ReachesItsOperationWithTheHandleAndReturnsItsStatus) {
  const Forwarder forwarder = std::get<0>(GetParam());
  const int status = std::get<1>(GetParam());
  // A handle that differs from the status, negative for failing statuses: the bridge never interprets it.
  const jint handle = status < 0 ? -0x5A5A01 : 0x5A5A01;
  lumapi_ctl_set_status(forwarder.operation, status, 1);
  const fakejvm::Object handleObject = Handle(handle);

  EXPECT_EQ(status, Call(forwarder.native, {handleObject}));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(1u, calls.size()) << "exactly one service call";
  EXPECT_EQ(forwarder.operation, calls[0].operation);
  ASSERT_EQ(1u, calls[0].args.size());
  EXPECT_EQ(LUMAPI_ARG_INT, calls[0].args[0].kind);
  EXPECT_EQ(handle, calls[0].args[0].value);
  EXPECT_EQ(1u, CallsOn(handleObject, "getInterfaceHandle").size());
  EXPECT_TRUE(CallsOn(handleObject, "setInterfaceHandle").empty());
}

INSTANTIATE_TEST_SUITE_P(AllHandleNatives, HandleForwardingTest,
                         ::testing::Combine(::testing::ValuesIn(kHandleForwarders),
                                            ::testing::ValuesIn(TableStatuses())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).native) + "_" +
                                  StatusName(std::get<1>(info.param));
                         });

class ServiceWideTest : public NativesTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(ServiceWideTest, PassesNoArgumentAndReturnsTheStatus) {
  const std::string native = std::get<0>(GetParam());
  const int status = std::get<1>(GetParam());
  lumapi_ctl_set_status(native.c_str(), status, 1);

  EXPECT_EQ(status, Call(native));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(native, calls[0].operation);
  EXPECT_TRUE(calls[0].args.empty());
  EXPECT_TRUE(vm.calls().empty()) << "no Java method is called";
}

INSTANTIATE_TEST_SUITE_P(AllServiceWideNatives, ServiceWideTest,
                         ::testing::Combine(::testing::ValuesIn(kServiceWideNatives),
                                            ::testing::ValuesIn(TableStatuses())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + StatusName(std::get<1>(info.param));
                         });

TEST_F(NativesTest, SetBatteryModePassesHandleAndModeUnchanged) {
  const struct {
    jint handle;
    jint mode;
    int status;
  } cases[] = {
      {1, 0, 0}, {2, 3, 35}, {-3, -1, -1}, {4, INT_MIN, INT_MIN}, {INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, 65536, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", status " + std::to_string(c.status));
    lumapi_ctl_reset();
    lumapi_ctl_set_status("eSetBatteryMode", c.status, 1);

    EXPECT_EQ(c.status, Call("eSetBatteryMode", {Handle(c.handle), c.mode}));

    const std::vector<LoggedCall> calls = LoggedCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("eSetBatteryMode", calls[0].operation);
    ASSERT_EQ(2u, calls[0].args.size());
    EXPECT_EQ(c.handle, calls[0].args[0].value);
    EXPECT_EQ(c.mode, calls[0].args[1].value);
  }
}

TEST_F(NativesTest, GetActiveInterfaceWritesTheServicesAnswerOrZeroWhateverTheStatus) {
  const struct {
    const char* name;
    bool serviceStores;
    jint stored;
    int status;
    jint expected;  // what setInterfaceHandle receives
  } cases[] = {
      {"stored, success", true, 0x1234, 0, 0x1234},
      {"stored, failing status", true, -77, 35, -77},
      {"nothing stored, success", false, 0, 0, 0},
      {"nothing stored, failing status", false, 0, INT_MIN, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lumapi_ctl_reset();
    lumapi_ctl_set_status("eGetActiveInterface", c.status, 1);
    lumapi_ctl_set_active_handle(c.stored, c.serviceStores ? 1 : 0);
    const fakejvm::Object target = Handle(4242);  // a value the native must overwrite

    EXPECT_EQ(c.status, Call("eGetActiveInterface", {target}));

    const std::vector<LoggedCall> calls = LoggedCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("eGetActiveInterface", calls[0].operation);
    ASSERT_EQ(1u, calls[0].args.size());
    EXPECT_NE(0, calls[0].args[0].value) << "the service is given the address of an int";
    const std::vector<fakejvm::CallRecord> writes = CallsOn(target, "setInterfaceHandle");
    ASSERT_EQ(1u, writes.size());
    EXPECT_EQ(fakejvm::Value(c.expected), writes[0].args.at(0));
    EXPECT_EQ(fakejvm::Value(c.expected), target.get("handle"));
    EXPECT_TRUE(CallsOn(target, "getInterfaceHandle").empty()) << "the object only receives the answer";
  }
}

// The accessors are looked up on the object's own class, so any class that declares them serves.
TEST_F(NativesTest, HandleObjectsOfAnyClassWithTheAccessorsServe) {
  vm.defineClass("test/ForeignHandle")
      .method("getInterfaceHandle", "()I", fakejvm::getter("value"))
      .method("setInterfaceHandle", "(I)V", fakejvm::setter("value"));
  const fakejvm::Object foreign = vm.newObject("test/ForeignHandle");
  foreign.set("value", fakejvm::Value(-9001));
  lumapi_ctl_set_active_handle(515, 1);

  EXPECT_EQ(0, Call("eSuspendInterface", {foreign}));
  EXPECT_EQ(0, Call("eGetActiveInterface", {foreign}));

  const std::vector<LoggedCall> calls = LoggedCalls();
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(-9001, calls[0].args.at(0).value);
  EXPECT_EQ(fakejvm::Value(515), foreign.get("value"));
}

}  // namespace
}  // namespace natives_test
