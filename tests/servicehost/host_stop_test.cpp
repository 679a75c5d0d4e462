// A real host that stops (SIGSTOP: as a deadlocked service library looks from outside) is killed when a
// call's deadline runs out: the call returns -9 within it, and the end says why and how it ended.
#include <signal.h>
#include <sys/types.h>

#include <future>

#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;

class HostStop : public ServiceHostTest {
 protected:
  void TearDown() override {
    lumapihost_set_timeout(LUMAPIHOST_DEFAULT_TIMEOUT_MS);
    ServiceHostTest::TearDown();
  }
};

TEST_F(HostStop, AStoppedHostIsKilledAtTheDeadlineAndEveryCallIsMinus9) {
  const size_t ends = EndedHosts::Get().Count();
  lumapihost_set_timeout(1000);
  ASSERT_EQ(0, kill(static_cast<pid_t>(lumapihost_process_id()), SIGSTOP));
  auto call = std::async(std::launch::async, [] { return eGetBatteryMode(2); });
  auto other = std::async(std::launch::async, [] { return eGetSignalQuality(2); });
  ASSERT_EQ(std::future_status::ready, call.wait_for(std::chrono::milliseconds(kGenerousMs))) << "the call hangs";
  ASSERT_EQ(std::future_status::ready, other.wait_for(std::chrono::milliseconds(kGenerousMs))) << "the call hangs";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, call.get());
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, other.get());
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 1; }));
  EXPECT_EQ(128 + SIGKILL, lumapihost_exit_code());
  const std::string reason = EndReason();
  EXPECT_NE(std::string::npos, reason.find("within 1000 ms")) << reason;
  EXPECT_NE(std::string::npos, reason.find("(exit code 137: killed by signal 9, SIGKILL)")) << reason;
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

}  // namespace
