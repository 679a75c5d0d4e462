// Linked into every test program that also runs with its service in the service host: in such a run
// (LUMAPIJ_TEST_SERVICE_HOST set) the program first checks that the service library of its process is
// the host's proxy, so that a run meant to cross the host never passes in-process unnoticed.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include "service_host_control.h"

namespace {

class ServiceHostCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    if (getenv("LUMAPIJ_TEST_SERVICE_HOST") == nullptr) return;
    HMODULE service = nullptr;
    ASSERT_TRUE(GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "lumapi.dll", &service))
        << "no service library is loaded";
    ASSERT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(service, LUMAPIHOST_STATE_EXPORT)))
        << "the service library loaded is not the service host's proxy";
  }
};

const ::testing::Environment* const kCheck = ::testing::AddGlobalTestEnvironment(new ServiceHostCheck);

}  // namespace
