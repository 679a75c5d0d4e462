// The whole road: the simulated service posts its records to the bridge's event window, and the bridge
// calls the callbacks of an eWirelessAPI object in the fake virtual machine. One seed and one scenario
// give Java one sequence of callbacks, session after session; the requests made through the natives
// get the simulated service's answers; every record goes back once and no JNI rule is broken.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_harness.h"
#include "fake_api.h"
#include "lumapi_simulation.h"
#include "scenario_examples.h"

namespace {

using bridge_test::BridgeLibrary;
using bridge_test::kGenerous;

using StringsNative = jint(JNICALL*)(JNIEnv*, jobject, jstring, jstring, jstring, jstring);
using OpenInterfaceNative = jint(JNICALL*)(JNIEnv*, jobject, jstring, jstring, jobject);
using HandleNative = jint(JNICALL*)(JNIEnv*, jobject, jobject);
using TwoObjectsNative = jint(JNICALL*)(JNIEnv*, jobject, jobject, jobject);
using NamesNative = jint(JNICALL*)(JNIEnv*, jobject, jstring);
using InterfaceNamesNative = jint(JNICALL*)(JNIEnv*, jobject, jstring, jstring);

const char kEndOfRound[] = "fire_eMsg_NetworkMessage(I:0, \"End of the afternoon round\")";

class BridgeOnSimulation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, BridgeLibrary::Get().module()) << "lumapij.dll did not load";
    lumapi_ctl_reset();
    DefineApiClasses(vm);
    api = vm.newObject(kApiClassName);
  }
  void TearDown() override {
    Session("eCloseApi");
    lumapi_sim_off();
    EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, kGenerous)) << "the event thread stays";
    EXPECT_TRUE(bridge_test::EveryRecordHandedBackOnce());
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
    EXPECT_TRUE(fakejvm::NoPendingExceptions(vm));
    lumapi_ctl_reset();
  }

  template <typename Fn>
  Fn Native(const char* name) {
    Fn native = BridgeLibrary::Get().Native<Fn>(name);
    EXPECT_NE(nullptr, native) << name;
    return native;
  }
  jint Session(const char* name) {
    fakejvm::NativeCall call(vm);
    return Native<bridge_test::SessionNative>(name)(call.env(), call.ref(api));
  }
  jint Logon(const std::u16string& user, const std::u16string& password) {
    fakejvm::NativeCall call(vm);
    return Native<StringsNative>("eLogon")(call.env(), call.ref(api), call.string(user), call.string(password),
                                           call.string(u""), call.string(u""));
  }
  jint OpenInterface(const std::u16string& connection, const std::u16string& name, const fakejvm::Object& handle) {
    fakejvm::NativeCall call(vm);
    return Native<OpenInterfaceNative>("eOpenInterface")(call.env(), call.ref(api), call.string(connection),
                                                         call.string(name), call.ref(handle));
  }
  jint OnHandle(const char* native, const fakejvm::Object& handle) {
    fakejvm::NativeCall call(vm);
    return Native<HandleNative>(native)(call.env(), call.ref(api), call.ref(handle));
  }
  bool WaitUntilTold(const std::string& line) {
    return vm.waitFor(
        [&] {
          for (const std::string& told : WhatJavaWasTold(vm)) {
            if (told == line) return true;
          }
          return false;
        },
        kGenerous);
  }
  bool WaitForCalls(const std::string& method, size_t count) {
    return vm.waitFor([&] { return vm.callsTo(method).size() >= count; }, kGenerous);
  }

  fakejvm::Vm vm;
  fakejvm::Object api;
};

TEST_F(BridgeOnSimulation, OneSeedAndScenarioTellJavaTheSameSessionAfterSession) {
  const std::string example = ExampleScenario();
  ASSERT_FALSE(example.empty());
  std::vector<std::vector<std::string>> runs;
  for (int run = 0; run < 2; ++run) {
    lumapi_sim_error error{};
    ASSERT_EQ(1, lumapi_sim_on(2024, example.data(), example.size(), "delivery-round.scenario", &error))
        << error.message;
    vm.clearCalls();
    ASSERT_EQ(0, Session("eOpenApi"));
    ASSERT_EQ(0, Logon(u"dispatcher", u"secret"));
    const fakejvm::Object handle = vm.newObject(kHandleClassName, "(I)V", {0});
    ASSERT_EQ(0, OpenInterface(u"FieldNet", u"Radio1", handle));
    EXPECT_EQ(fakejvm::Value(1001), handle.get("handle"));
    ASSERT_TRUE(WaitUntilTold(kEndOfRound));
    ASSERT_EQ(0, Session("eCloseApi"));
    std::vector<std::string> told = WhatJavaWasTold(vm);
    told.erase(std::find(told.begin(), told.end(), kEndOfRound) + 1, told.end());
    runs.push_back(std::move(told));
  }
  ASSERT_GT(runs[0].size(), 20u);
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ("com/Korvex/Airvane/API/eNetworkAdapters.<init>(I:2, I:0, [ \"RM-500 radio modem (COM1)\" "
            "\"RM-500 radio modem (COM3)\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ])",
            runs[0][0]);
  EXPECT_EQ("fire_eMsg_Logon(I:0, I:0, \"dispatcher\")", runs[0][2]);
  EXPECT_EQ("fire_eMsg_OpenInterface(I:1001, I:0, I:1, \"Radio1\")", runs[0][3]);
  EXPECT_EQ("fire_eMsg_NetworkMessage(I:1001, \"Depot: good afternoon\")", runs[0][4]);
  EXPECT_NE(runs[0].end(), std::find(runs[0].begin(), runs[0].end(), "fire_eMsg_NetworkOutOfRange(I:1001)"));
  EXPECT_NE(runs[0].end(), std::find(runs[0].begin(), runs[0].end(), "fire_eMsg_HardwareEvent(I:1001, I:1)"));
}

TEST_F(BridgeOnSimulation, RequestsThroughTheNativesGetTheServicesAnswers) {
  lumapi_sim_error error{};
  ASSERT_EQ(1, lumapi_sim_on(5, "latency 5", 9, nullptr, &error)) << error.message;
  ASSERT_EQ(0, Session("eOpenApi"));
  ASSERT_EQ(0, Logon(u"dispatcher", u"secret"));
  const fakejvm::Object handle = vm.newObject(kHandleClassName, "(I)V", {0});
  ASSERT_EQ(0, OpenInterface(u"MetroNet", u"", handle));
  const fakejvm::Object unknown = vm.newObject(kHandleClassName, "(I)V", {4711});
  EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_HANDLE, OnHandle("eGetSignalQuality", unknown));
  EXPECT_EQ(0, OnHandle("eGetNetworkStatus", handle));
  EXPECT_EQ(0, OnHandle("eGetNetworkCapabilities", handle));
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(0, Native<bridge_test::SessionNative>("eGetConnectionInfo")(call.env(), call.ref(api)));
  }
  ASSERT_TRUE(WaitForCalls("fire_eMsg_ConnectionInfo", 1));

  const fakejvm::Object vector = vm.newObject("java/util/Vector");
  const fakejvm::Object statistics = vm.newObject(kStatisticsClassName);
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(0, Native<HandleNative>("eGetAllInterfaceHandles")(call.env(), call.ref(api), call.ref(vector)));
    EXPECT_EQ(0, Native<TwoObjectsNative>("eGetStatistics")(call.env(), call.ref(api), call.ref(handle),
                                                            call.ref(statistics)));
  }
  ASSERT_EQ(1u, vector.elements().size());
  EXPECT_EQ(fakejvm::Value(1001), vector.elements()[0].get("handle"));
  EXPECT_EQ(fakejvm::Value(0), statistics.get("Pkts_received"));

  std::vector<std::string> told = WhatJavaWasTold(vm);
  const std::vector<std::string> expected = {
      "com/Korvex/Airvane/API/eNetworkAdapters.<init>(I:2, I:0, [ \"RM-500 radio modem (COM1)\" "
      "\"RM-500 radio modem (COM3)\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ])",
      "fire_eMsg_NetworkAdapters(I:0, I:0, com/Korvex/Airvane/API/eNetworkAdapters{ count=I:2 names=[ "
      "\"RM-500 radio modem (COM1)\" \"RM-500 radio modem (COM3)\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" \"\" ] value=I:0 })",
      "fire_eMsg_Logon(I:0, I:0, \"dispatcher\")",
      "fire_eMsg_OpenInterface(I:1001, I:0, I:1, \"Radio1\")",
      "com/Korvex/Airvane/API/eNetworkStatus.<init>(Z:true, Z:true, Z:true, Z:false)",
      "fire_eMsg_NetworkStatus(I:1001, I:0, com/Korvex/Airvane/API/eNetworkStatus{ flag1=Z:true flag2=Z:true "
      "flag3=Z:true flag4=Z:false })",
      "com/Korvex/Airvane/API/eNetworkCapabilities.<init>(I:512, I:19200, I:2)",
      "fire_eMsg_NetworkCapabilities(I:1001, I:0, com/Korvex/Airvane/API/eNetworkCapabilities{ value1=I:512 "
      "value2=I:19200 value3=I:2 })",
  };
  ASSERT_GE(told.size(), expected.size() + 2);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], told[i]) << i;
  EXPECT_EQ(0u, told[expected.size()].find("com/Korvex/Airvane/API/eConnectionInfo.<init>(I:1001, \"10.47."))
      << told[expected.size()];
}

TEST_F(BridgeOnSimulation, NamesFilesListTheConnectionsAndTheirInterfaces) {
  lumapi_sim_error error{};
  ASSERT_EQ(1, lumapi_sim_on(5, nullptr, 0, nullptr, &error));
  ASSERT_EQ(0, Session("eOpenApi"));
  const std::string file = "simulation-names.txt";
  const auto read = [&file] {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    content.erase(std::remove(content.begin(), content.end(), '\r'), content.end());  // text mode on Windows
    return content;
  };
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(0, Native<NamesNative>("neGetConnectionNames")(call.env(), call.ref(api),
                                                             call.string(std::u16string(file.begin(), file.end()))));
  }
  EXPECT_EQ("FieldNet\nMetroNet\n", read());
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(0, Native<InterfaceNamesNative>("neGetInterfaceNames")(
                     call.env(), call.ref(api), call.string(u"FieldNet"), call.string(std::u16string(file.begin(), file.end()))));
  }
  EXPECT_EQ("Radio1\nRadio2\n", read());
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(LUMAPI_SIM_STATUS_UNKNOWN_NAME,
              Native<InterfaceNamesNative>("neGetInterfaceNames")(call.env(), call.ref(api), call.string(u"Nowhere"),
                                                                  call.string(std::u16string(file.begin(), file.end()))));
  }
  std::remove(file.c_str());
}

}  // namespace
