// What the proxy tells about its host beyond the service: the program it starts, when the running host
// started, a round trip to it, and the deadline of its waits.
#include <chrono>

#include "process_kill.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Program() {
  const int length = lumapihost_program(nullptr, 0);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  EXPECT_EQ(length, lumapihost_program(&text[0], static_cast<int>(text.size())));
  text.resize(static_cast<size_t>(length));
  return text;
}

class HostControl : public ServiceHostTest {};

TEST_F(HostControl, TheProgramIsTheHostBesideTheProxy) {
  const std::string program = Program();
  EXPECT_EQ(servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::HostProgramFileName()), program);
  EXPECT_TRUE(servicehost::FileExists(program)) << program;
  char cut[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(static_cast<int>(program.size()), lumapihost_program(cut, 3));
  EXPECT_EQ(program.substr(0, 2), std::string(cut, 2));
  EXPECT_EQ(0, cut[2]) << "the text is cut with its terminator";
}

TEST_F(HostControl, ThePingIsARoundTripToTheRunningHostAndStartsOneWhenNoneRuns) {
  long long micros = -1;
  ASSERT_EQ(0, lumapihost_ping(&micros));
  EXPECT_GE(micros, 0);
  EXPECT_EQ(0, lumapihost_ping(nullptr));
  const long long started = lumapihost_start_time();
  EXPECT_GT(started, NowMs() - 24 * 3600 * 1000LL);
  EXPECT_LE(started, NowMs());

  const unsigned long pid = lumapihost_process_id();
  ASSERT_TRUE(KillProcess(pid));
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  EXPECT_EQ(0, lumapihost_start_time()) << "no host runs";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, lumapihost_ping(&micros)) << "an ended host is not replaced before eCloseApi";
  eCloseApi();
  EXPECT_EQ(LUMAPIHOST_NOT_STARTED, lumapihost_state());
  ASSERT_EQ(0, lumapihost_ping(&micros)) << EndReason();
  EXPECT_NE(pid, lumapihost_process_id());
  EXPECT_GE(lumapihost_start_time(), started);
}

TEST_F(HostControl, APingToAHostWithoutAServiceLibraryIsMinus10) {
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  eCloseApi();
  const std::string missing = servicehost::JoinPath(StandinFolder(), "no-such-folder");
  lumapihost_set_service_folder(missing.c_str());
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, lumapihost_ping(nullptr));
  EXPECT_NE(std::string::npos, EndReason().find("was not found")) << EndReason();
  eCloseApi();
  lumapihost_set_service_folder(StandinFolder().c_str());
}

}  // namespace
