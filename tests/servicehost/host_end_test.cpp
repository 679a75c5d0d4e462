// The host ended under the proxy (killed, as a crash of the service library ends it): no call hangs, calls
// in flight and every later call return -9, the end is told once with the host's exit code, nothing is
// handed back twice, and after eCloseApi the next call starts a new host. And the host that finds no
// service library says where it looked.
#include <atomic>
#include <future>

#include "event_receiver.h"
#include "process_kill.h"
#include "record_bytes.h"
#include "service_host_fixture.h"

namespace {

using namespace servicehost_test;
using bridge_test::RecordBytes;

class HostEnd : public ServiceHostTest {
 protected:
  // Kills the running host; returns the number of ends told before.
  size_t KillHost() {
    const size_t ends = EndedHosts::Get().Count();
    const unsigned long pid = lumapihost_process_id();
    EXPECT_NE(0ul, pid);
    EXPECT_TRUE(KillProcess(pid));
    return ends;
  }
  void ExpectEndToldOnce(size_t endsBefore) {
    ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore + 1; }));
    std::lock_guard<std::mutex> lock(EndedHosts::Get().mutex);
    EXPECT_EQ(KilledExitCode(), EndedHosts::Get().exitCodes.back());
    EXPECT_EQ(KilledExitCode(), lumapihost_exit_code());
  }
};

TEST_F(HostEnd, KilledWhileOpenEveryLaterCallIsMinus9UntilCloseThenANewHostStarts) {
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  const unsigned long first = lumapihost_process_id();
  const size_t ends = KillHost();
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetSignalQuality(1));
  EXPECT_EQ(LUMAPIHOST_ENDED, lumapihost_state());
  int active = 3;
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetActiveInterface(&active));
  EXPECT_EQ(3, active) << "a call that failed writes no out value";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eLogon(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(-1, remote_standin::CallCount());
  ExpectEndToldOnce(ends);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
  EXPECT_EQ(LUMAPIHOST_NOT_STARTED, lumapihost_state());
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  EXPECT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
  EXPECT_NE(first, lumapihost_process_id());
  EXPECT_EQ(1, remote_standin::CountCalls("eOpenApi")) << "a new host with a fresh stand-in";
  receiver.ExpectLengths({24});
  ASSERT_GT(remote_standin::PostEvent(3, RecordBytes(279).bytes()), 0);
  EXPECT_TRUE(receiver.WaitForCount(1, kGenerousMs));
  EXPECT_EQ(0, eCloseApi());
  EXPECT_EQ(ends + 1, EndedHosts::Get().Count()) << "the end is told once";
}

TEST_F(HostEnd, KilledBetweenSessionsTheNextOpenStartsANewHost) {
  const unsigned long first = lumapihost_process_id();
  const size_t ends = KillHost();
  ExpectEndToldOnce(ends);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetSignalQuality(1));
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value)) << "no session was open: no eCloseApi is owed";
  EXPECT_NE(first, lumapihost_process_id());
  EXPECT_EQ(0, eCloseApi());
}

TEST_F(HostEnd, KilledWhileOpenAnOpenBeforeTheCloseIsMinus9) {
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  const size_t ends = KillHost();
  ExpectEndToldOnce(ends);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eOpenApi(receiver.window(), &value));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
  EXPECT_EQ(0, eOpenApi(receiver.window(), &value));
  EXPECT_EQ(0, eCloseApi());
}

TEST_F(HostEnd, KilledWhileACallIsInFlightThatCallReturnsMinus9) {
  ASSERT_TRUE(remote_standin::SetDelay("eGetStatistics", 60000));
  StatisticsRecord record{1, 2, 3, 4, 5, 6};
  auto inFlight = std::async(std::launch::async, [&] { return eGetStatistics(9, &record); });
  ASSERT_TRUE(WaitUntil([] { return remote_standin::CountCalls("eGetStatistics") == 1; }));
  const size_t ends = KillHost();
  ASSERT_EQ(std::future_status::ready, inFlight.wait_for(std::chrono::milliseconds(kGenerousMs))) << "the call hangs";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, inFlight.get());
  EXPECT_EQ(1, record.bytesSent);
  EXPECT_EQ(6, record.connectTime);
  ExpectEndToldOnce(ends);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

TEST_F(HostEnd, KilledWhileEventsStreamNothingIsHandedBackTwice) {
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  receiver.ExpectLengths(std::vector<size_t>(100000, 24));
  std::atomic<int> posted{0};
  auto poster = std::async(std::launch::async, [&] {
    for (int i = 0;; ++i) {
      if (remote_standin::PostEvent(5, RecordBytes(279).Param(1, i).bytes()) <= 0) return;
      ++posted;
    }
  });
  ASSERT_TRUE(WaitUntil([&] { return receiver.Count() >= 200; }));
  const size_t ends = KillHost();
  ASSERT_EQ(std::future_status::ready, poster.wait_for(std::chrono::milliseconds(kGenerousMs)));
  ExpectEndToldOnce(ends);
  // What arrived, arrived in order with nothing twice; everything the proxy copied is handed back once
  // (the fixture checks the proxy's counts: no copy out, no unknown address, copied = freed + dropped).
  const std::vector<ReceivedEvent> got = receiver.Received();
  ASSERT_GE(got.size(), 200u);
  // The post in flight at the kill may have reached the window while its answer was lost with the host.
  EXPECT_LE(got.size(), static_cast<size_t>(posted.load()) + 1);
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(static_cast<int>(i), got[i].bytes[4] | got[i].bytes[5] << 8 | got[i].bytes[6] << 16);
  }
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

TEST_F(HostEnd, AHostWithoutAServiceLibrarySaysWhereItLooked) {
  const size_t ends = KillHost();
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 1; }));
  eCloseApi();
  const std::string missing = servicehost::JoinPath(StandinFolder(), "no-such-folder");
  lumapihost_set_service_folder(missing.c_str());
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, eGetSignalQuality(1));
  EXPECT_EQ(LUMAPIHOST_ENDED, lumapihost_state());
  const std::string reason = EndReason();
  EXPECT_NE(std::string::npos, reason.find("was not found")) << reason;
  EXPECT_NE(std::string::npos, reason.find(servicehost::JoinPath(missing, servicehost::ServiceLibraryFileName())))
      << reason;
  EXPECT_NE(std::string::npos, reason.find("no such file")) << reason;
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 2; }));
  EXPECT_EQ(3, lumapihost_exit_code()) << "the host's exit code for a missing service library";
  eCloseApi();

  // The host's own folder holds the proxy: it is never taken for the service. (The build says why it is
  // refused: a 64-bit proxy does not even load into the 32-bit host.)
  lumapihost_set_service_folder(servicehost::ProgramFolder().c_str());
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, eGetSignalQuality(1));
  const std::string proxy = servicehost::JoinPath(servicehost::ProgramFolder(), servicehost::ServiceLibraryFileName());
  EXPECT_NE(std::string::npos, EndReason().find(proxy + " (" + LUMAPIJ_TEST_PROXY_REFUSAL + ")")) << EndReason();
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 3; }));
  eCloseApi();

  lumapihost_set_service_folder(StandinFolder().c_str());
  EXPECT_EQ(0, eGetSignalQuality(1));
  EXPECT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
}

}  // namespace

namespace {

// The service library crashes the host in the middle of a call (an access violation on Windows, SIGSEGV on
// POSIX): no debugger, dialog or error report keeps the host alive, so the call in flight and every later
// one return -9 as soon as the host is gone, and the end names the crash in words, not the deadline's
// kill (which would come only after kGenerousMs).
TEST_F(HostEnd, ACrashInTheServiceLibraryEndsTheHostAndIsToldInWords) {
  lumapihost_set_timeout(static_cast<unsigned int>(kGenerousMs));
  // A host of its own, started after the sanitizers (if any) were told to leave crashes to the system.
  LetLaterHostsCrashPlainly();
  const size_t killed = KillHost();
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == killed + 1; }));
  eCloseApi();
  EventReceiver receiver;
  int value = OPEN_API_VALUE;
  ASSERT_EQ(0, eOpenApi(receiver.window(), &value));
  const size_t ends = EndedHosts::Get().Count();
  remote_standin::Crash();
  EXPECT_EQ(LUMAPIHOST_ENDED, lumapihost_state()) << "the call returned before the host's end was seen";
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetSignalQuality(1));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 1; }));
  const std::string reason = EndReason();
  EXPECT_NE(std::string::npos, reason.find(AccessViolationWords())) << reason;
  {
    std::lock_guard<std::mutex> lock(EndedHosts::Get().mutex);
    EXPECT_EQ(reason, EndedHosts::Get().reasons.back());
  }
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eCloseApi());
}

}  // namespace
