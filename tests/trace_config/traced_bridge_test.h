// The bridge as Java drives it, for tests of what its trace client does: lumapij loaded from a path
// under the program's folder and its JNI_OnLoad called (where it reads the registry, once per load of
// the library), its session natives called with the fake virtual machine's JNIEnv, event records
// crafted as raw bytes at their documented offsets and posted through the stand-in service. Every test
// ends with the checks that every posted record was handed back exactly once and that the virtual
// machine saw no violation and holds no reference.
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_TRACED_BRIDGE_TEST_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_TRACED_BRIDGE_TEST_H

#include <jni.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge_library.h"
#include "fakejvm/fakejvm.h"
#include "trace_library_view.h"

namespace trace_config {

// Waits that only bound a hang; nothing asserts how long anything took.
constexpr int kGenerousMs = 20000;

// eMsg_NetworkInRange (279), whose callback fire_eMsg_NetworkInRange(int) the test class has.
std::vector<unsigned char> InRangeRecord(int32_t param1);
// eMsg_NetworkAdapters (301) with two names. The test virtual machine has no class eNetworkAdapters, so
// the bridge cannot deliver it and traces "API Failed firing eMsg_Adapters." instead.
std::vector<unsigned char> AdaptersRecord();

// "API Message <wParam> - <record address>.", the line the dispatcher writes for every event.
TraceLine MessageLine(uintptr_t wparam, int recordId);
TraceLine AdaptersFailureLine();

class TracedBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads lumapij from `relative` under the program's folder and, as a JVM does right after loading
  // it, calls its JNI_OnLoad, unless told to skip that. It stays loaded until the process ends, as a JVM
  // keeps a library it loaded.
  enum class OnLoadCall { Call, Skip };
  ::testing::AssertionResult LoadBridge(const std::string& relative = "lumapij.dll",
                                        OnLoadCall onLoad = OnLoadCall::Call);

  // The bridge's JNI_OnLoad and JNI_OnUnload, with the test's virtual machine.
  jint OnLoad() { return bridge_.OnLoad(vm.javaVm()); }
  void OnUnload() { bridge_.OnUnload(vm.javaVm()); }

  // eOpenApi and eCloseApi on the test's eWirelessAPI object, from the test's thread.
  jint Open();
  jint Close();

  // Posts the record and waits until the bridge has handed it back, so that whatever the dispatch
  // traces has been written. The record's id; 0 (and a test failure) when it was not posted or not
  // handed back in time.
  int Dispatch(const std::vector<unsigned char>& record, uintptr_t wparam);

  // Calls of fire_eMsg_NetworkInRange so far.
  size_t InRangeCalls() const;

  fakejvm::Vm vm;
  fakejvm::Object api;

 private:
  typedef jint(JNICALL* SessionNative)(JNIEnv*, jobject);
  BridgeLibrary bridge_;
  SessionNative openApi_ = nullptr;
  SessionNative closeApi_ = nullptr;
  bool open_ = false;
};

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_TRACED_BRIDGE_TEST_H
