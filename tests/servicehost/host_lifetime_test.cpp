// The host never outlives the process that started it, stuck or not (a parent-death signal on POSIX, the
// proxy's job object on Windows), the end of the thread that happened to start it ends nothing, and no
// program started on another thread while a host starts inherits the channel (which would keep it open
// after the host's death, so that the death were never seen).
#include <stdio.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "process_kill.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;

unsigned long ReadProcessId(const std::string& file) {
  std::ifstream in(file);
  unsigned long id = 0;
  return in >> id ? id : 0;
}

TEST(HostLifetime, AStoppedHostEndsWhenTheProcessThatStartedItIsKilled) {
  const std::string file = servicehost::JoinPath(servicehost::ProgramFolder(), "host_starter.pid");
  remove(file.c_str());
  std::unique_ptr<ChildProcess> starter = StartChild(
      servicehost::JoinPath(servicehost::ProgramFolder(), LUMAPIJ_TEST_STARTER_FILE), {file});
  ASSERT_TRUE(starter != nullptr);
  unsigned long host = 0;
  ASSERT_TRUE(WaitUntil([&] { return (host = ReadProcessId(file)) != 0; })) << "the starter started no host";
  remove(file.c_str());
  ASSERT_TRUE(ProcessRuns(host));
  // Stopped, it reads nothing: the channel's end cannot end it.
  ASSERT_TRUE(StopProcess(host));
  ASSERT_TRUE(starter->KillAndWait());
  const bool ended = WaitUntil([&] { return !ProcessRuns(host); });
  if (!ended) EndProcess(host);
  EXPECT_TRUE(ended) << "the host " << host << " outlived the process that started it";
}

class HostStart : public ServiceHostTest {};

TEST_F(HostStart, AHostStartedFromAThreadThatEndsLivesOn) {
  const unsigned long old = lumapihost_process_id();
  ASSERT_TRUE(KillProcess(old));
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  eCloseApi();
  bool started = false;
  std::thread([&] { started = remote_standin::Reset(); }).join();
  ASSERT_TRUE(started) << EndReason();
  const unsigned long host = lumapihost_process_id();
  ASSERT_NE(old, host);
  // A parent-death signal tied to the starting thread would arrive as that thread is reaped, just after
  // the join: give it room to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(ProcessRuns(host));
  EXPECT_NE(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetSignalQuality(1));
  EXPECT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
  EXPECT_EQ(host, lumapihost_process_id());
}

TEST_F(HostStart, AProgramStartedWhileHostsStartKeepsNoChannelOpen) {
  const std::string sleeper = servicehost::JoinPath(servicehost::ProgramFolder(), LUMAPIJ_TEST_STARTER_FILE);
  std::mutex mutex;
  std::vector<std::unique_ptr<ChildProcess>> sleepers;  // each lives a minute unless killed
  std::atomic<bool> stop{false};
  std::thread starter([&] {
    while (!stop.load()) {
      std::unique_ptr<ChildProcess> child = StartChild(sleeper, {"--sleep"});
      std::lock_guard<std::mutex> lock(mutex);
      if (child) sleepers.push_back(std::move(child));
      if (sleepers.size() >= 40) break;
    }
  });
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    const unsigned long host = lumapihost_process_id();
    ASSERT_TRUE(KillProcess(host));
    // The reader sees the death only when no other process holds the host's end of the channel.
    const bool ended = WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; });
    if (!ended) {
      stop = true;
      starter.join();
      FAIL() << "round " << round << ": the death of host " << host << " was not seen while "
             << sleepers.size() << " programs started beside it live";
    }
    EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetSignalQuality(1));
    eCloseApi();
    ASSERT_TRUE(remote_standin::Reset()) << EndReason();  // a new host, started while programs start
  }
  stop = true;
  starter.join();
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_FALSE(sleepers.empty());
}

}  // namespace
