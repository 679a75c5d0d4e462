// A service library without eGetNetworkCapabilities: the bridge still loads (it resolves that operation at
// run time, never by import), and the native answers with the bridge's "not supported" status without
// calling the service at all. This program runs in a folder of its own, beside such a service library
// and a copy of the bridge.
#include <gtest/gtest.h>

#include <windows.h>

#include "natives_fixture.h"
#include "service_api.h"

namespace natives_test {
namespace {

TEST_F(NativesTest, TheServiceLibraryHereLacksTheOperation) {
  HMODULE service = LoadLibraryA("lumapi.dll");
  ASSERT_NE(nullptr, service);
  EXPECT_EQ(nullptr, reinterpret_cast<void*>(GetProcAddress(service, "eGetNetworkCapabilities")));
  EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(service, "eEnableTransmitter")));
  FreeLibrary(service);
}

TEST_F(NativesTest, NetworkCapabilitiesAreNotSupportedAndNothingIsCalled) {
  lumapi_ctl_set_status("eEnableTransmitter", 99, -1);

  const jint status = Call("eGetNetworkCapabilities", {Handle(12)});

  EXPECT_EQ(BRIDGE_STATUS_NOT_SUPPORTED, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(0, lumapi_ctl_call_count()) << "no operation stands in for the missing one";
}

// The rest of the bridge works with this service library as with any other.
TEST_F(NativesTest, OtherNativesStillForward) {
  lumapi_ctl_set_status("eEnableTransmitter", 99, 1);
  EXPECT_EQ(99, Call("eEnableTransmitter", {Handle(12)}));
  EXPECT_EQ(1, lumapi_ctl_count_calls("eEnableTransmitter"));
}

}  // namespace
}  // namespace natives_test
