// The bridge itself, driven as Java would drive it (the fake virtual machine), talking to the proxy in
// place of the service library: a session's events reach Java from the stand-in in the host, requests
// return its statuses, and a killed host makes the bridge's calls return -9 while its event thread lives
// on, until a new session starts a new host; a WM_QUIT reaching the host's window ends the session as
// in-process.
#include <windows.h>

#include "fakejvm/fakejvm.h"
#include "process_kill.h"
#include "record_bytes.h"
#include "service_host_fixture.h"
#include "watchdog.h"

#include <stdio.h>

#include <atomic>
#include <random>
#include <thread>

namespace {

using namespace servicehost_test;
using bridge_test::RecordBytes;

constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";
using SessionNative = jint(JNICALL*)(JNIEnv*, jobject);

// The bridge, loaded once by full path as a JVM loads it; it binds to the proxy, which this program
// loaded first.
HMODULE Bridge() {
  static HMODULE module = LoadLibraryA(servicehost::JoinPath(servicehost::ProgramFolder(), "lumapij.dll").c_str());
  return module;
}

SessionNative Native(const char* name) {
  return reinterpret_cast<SessionNative>(reinterpret_cast<void*>(
      GetProcAddress(Bridge(), (std::string("Java_com_Korvex_Airvane_API_eWirelessAPI_") + name).c_str())));
}

class BridgeThroughHost : public ServiceHostTest {
 protected:
  void SetUp() override {
    ServiceHostTest::SetUp();
    ASSERT_NE(nullptr, Bridge()) << "lumapij did not load";
    vm.defineClass(kApiClass).method("fire_eMsg_NetworkInRange", "(I)V",
                                     [](fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&) {});
    api = vm.newObject(kApiClass);
  }
  void TearDown() override {
    if (Native("eCloseApi") != nullptr) Call("eCloseApi");
    EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)))
        << "the event thread is still attached";
    EXPECT_TRUE(fakejvm::NoViolations(vm));
    EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
    EXPECT_TRUE(fakejvm::NoPendingExceptions(vm));
    ServiceHostTest::TearDown();
  }
  jint Call(const char* native) {
    fakejvm::NativeCall call(vm);
    return Native(native)(call.env(), call.ref(api));
  }
  bool WaitForInRange(size_t count) {
    return vm.waitFor([&] { return vm.callsTo("fire_eMsg_NetworkInRange").size() >= count; },
                      std::chrono::milliseconds(kGenerousMs));
  }

  fakejvm::Vm vm;
  fakejvm::Object api;
};

TEST_F(BridgeThroughHost, ASessionsEventsReachJavaInOrderAndEveryRecordIsHandedBackOnce) {
  ASSERT_EQ(0, Call("eOpenApi"));
  EXPECT_EQ(OPEN_API_VALUE, remote_standin::OpenValue());
  constexpr int kEvents = 200;
  for (int i = 0; i < kEvents; ++i) ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, i).bytes()), 0);
  ASSERT_TRUE(WaitForInRange(kEvents));
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo("fire_eMsg_NetworkInRange");
  ASSERT_EQ(static_cast<size_t>(kEvents), calls.size());
  for (int i = 0; i < kEvents; ++i) EXPECT_EQ(fakejvm::Value(i), calls[static_cast<size_t>(i)].args.at(0));
  ASSERT_TRUE(remote_standin::SetStatus("eGetConnectionInfo", 44, 1));
  EXPECT_EQ(44, Call("eGetConnectionInfo"));
  EXPECT_EQ(0, Call("eCloseApi"));
  ASSERT_EQ(1, remote_standin::WaitAllFreed(kGenerousMs));
  remote_standin::Ledger ledger;
  ASSERT_TRUE(remote_standin::GetLedger(&ledger));
  EXPECT_EQ(kEvents, ledger.posted);
  EXPECT_EQ(kEvents, ledger.freedOnce);
  EXPECT_EQ(0, ledger.freedMore);
  EXPECT_EQ(0, ledger.unknownFrees);
}

TEST_F(BridgeThroughHost, AKilledHostGivesMinus9AndTheNextSessionStartsANewHost) {
  ASSERT_EQ(0, Call("eOpenApi"));
  ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, 1).bytes()), 0);
  ASSERT_TRUE(WaitForInRange(1));
  const unsigned long first = lumapihost_process_id();
  ASSERT_TRUE(KillProcess(first));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eGetConnectionInfo"));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eLogoff"));
  Call("eCloseApi");
  ASSERT_EQ(0, Call("eOpenApi"));
  EXPECT_NE(first, lumapihost_process_id());
  ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, 2).bytes()), 0);
  ASSERT_TRUE(WaitForInRange(2));
  EXPECT_EQ(fakejvm::Value(2), vm.callsTo("fire_eMsg_NetworkInRange").back().args.at(0));
  EXPECT_EQ(0, Call("eCloseApi"));
}

// After the host that held the session ended, every native of every object says so until eCloseApi:
// eOpenApi too, of the session's own object (which would otherwise hear 0) and of another (-8).
TEST_F(BridgeThroughHost, AfterTheHostEndedEveryObjectsOpenIsMinus9UntilTheClose) {
  ASSERT_EQ(0, Call("eOpenApi"));
  fakejvm::Object other = vm.newObject(kApiClass);
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(BRIDGE_STATUS_OPEN_FOR_OTHER_OBJECT, Native("eOpenApi")(call.env(), call.ref(other)));
  }
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
  ASSERT_TRUE(WaitUntil([] { return lumapihost_state() == LUMAPIHOST_ENDED; }));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eOpenApi"));
  {
    fakejvm::NativeCall call(vm);
    EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Native("eOpenApi")(call.env(), call.ref(other)));
  }
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eGetConnectionInfo"));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, Call("eCloseApi"));
  ASSERT_EQ(0, Call("eOpenApi")) << "a new host after the close";
  EXPECT_EQ(0, Call("eOpenApi")) << "its own open session";
  EXPECT_EQ(0, Call("eCloseApi"));
}

// A host without a service library: eOpenApi says so with a status of its own, one host is tried for
// each open, and the reason stays where a program can read it.
TEST_F(BridgeThroughHost, AMissingServiceLibraryIsMinus10WithOneHostForEachOpen) {
  const size_t ends = EndedHosts::Get().Count() + 1;  // with the fixture's host, killed here
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends; }));
  const std::string missing = servicehost::JoinPath(StandinFolder(), "no-such-folder");
  lumapihost_set_service_folder(missing.c_str());
  for (size_t open = 1; open <= 2; ++open) {
    EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, Call("eOpenApi"));
    EXPECT_EQ(BRIDGE_STATUS_SERVICE_LIBRARY_NOT_FOUND, Call("eGetConnectionInfo")) << "no other host is tried";
    ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() >= ends + open; }));
    EXPECT_NE(std::string::npos, EndReason().find("was not found")) << EndReason();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(ends + 2, EndedHosts::Get().Count()) << "one host for each open";
  EXPECT_EQ(3, lumapihost_exit_code());
  lumapihost_set_service_folder(StandinFolder().c_str());
  ASSERT_EQ(0, Call("eOpenApi")) << EndReason();
  EXPECT_EQ(0, Call("eCloseApi"));
}

// A WM_QUIT reaching the host's window ends the session as one reaching the bridge's event thread does
// in-process: the host closes the service session (once), the bridge's event thread ends, Java's
// eCloseApi that follows closes nothing more, and the host lives on: the next eOpenApi gets a working
// pump, whose events reach Java. Records posted before the quit are each handed back once.
TEST_F(BridgeThroughHost, AQuitReachingTheHostsWindowEndsTheSessionAsInProcess) {
  const unsigned long host = lumapihost_process_id();
  constexpr int kRounds = 3;
  for (int opened = 1; opened <= kRounds; ++opened) {
    SCOPED_TRACE("session " + std::to_string(opened));
    ASSERT_EQ(0, Call("eOpenApi"));
    ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, opened).bytes()), 0);
    ASSERT_TRUE(WaitForInRange(static_cast<size_t>(opened)));
    ASSERT_EQ(1, remote_standin::PostWindowMessage(WM_QUIT, 0, 0));
    EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)))
        << "the bridge's event thread did not end";
    EXPECT_TRUE(WaitUntil([&] { return remote_standin::CountCalls("eCloseApi") == opened; }))
        << "the service session was not closed";
    EXPECT_EQ(0, remote_standin::PostEvent(1, RecordBytes(279).bytes())) << "the service has no window to post to";
    EXPECT_EQ(0, Call("eCloseApi"));
    EXPECT_EQ(opened, remote_standin::CountCalls("eCloseApi")) << "the session is closed once";
    EXPECT_EQ(opened, remote_standin::CountCalls("eOpenApi"));
    EXPECT_EQ(host, lumapihost_process_id()) << "the host lives on";
  }
  ASSERT_EQ(0, Call("eOpenApi"));
  ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, 99).bytes()), 0);
  ASSERT_TRUE(WaitForInRange(kRounds + 1));
  EXPECT_EQ(fakejvm::Value(99), vm.callsTo("fire_eMsg_NetworkInRange").back().args.at(0));
  EXPECT_EQ(0, Call("eCloseApi"));
  ASSERT_EQ(1, remote_standin::WaitAllFreed(kGenerousMs));
  remote_standin::Ledger ledger;
  ASSERT_TRUE(remote_standin::GetLedger(&ledger));
  EXPECT_EQ(kRounds + 1, ledger.posted);
  EXPECT_EQ(kRounds + 1, ledger.freedOnce);
  EXPECT_EQ(0, ledger.freedMore);
}

// Quits reaching the host's window at random moments while Java opens, posts and closes: nothing hangs,
// every record the service posted is handed back once, the host lives on, and a session opened after it
// all delivers its events.
TEST_F(BridgeThroughHost, QuitsAtRandomMomentsWhileSessionsOpenAndCloseLoseNothing) {
  const unsigned seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  printf("seed %u\n", seed);
  bridge_test::Watchdog watchdog(std::chrono::milliseconds(4 * kGenerousMs), "quits racing sessions");
  const unsigned long host = lumapihost_process_id();
  std::atomic<bool> done{false};
  std::atomic<int> quits{0};
  std::thread quitter([&] {
    std::mt19937 random(seed ^ 0x5151u);
    while (!done.load()) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      if (remote_standin::PostWindowMessage(WM_QUIT, 0, 0) == 1) ++quits;  // 0 while no session has a window
    }
  });
  std::mt19937 random(seed);
  for (int round = 0; round < 40; ++round) {
    watchdog.Pet("round " + std::to_string(round));
    const int opened = Call("eOpenApi");
    ASSERT_TRUE(opened == 0) << "eOpenApi returned " << opened << ", seed " << seed;
    const int events = static_cast<int>(random() % 6);
    for (int i = 0; i < events; ++i) remote_standin::PostEvent(1, RecordBytes(279).Param(1, i).bytes());
    if (random() % 2 == 0) std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
    EXPECT_EQ(0, Call("eCloseApi")) << "seed " << seed;
  }
  done = true;
  quitter.join();
  printf("%d quits reached the host's window\n", quits.load());
  watchdog.Pet("after the race");
  EXPECT_EQ(host, lumapihost_process_id()) << "seed " << seed;
  ASSERT_EQ(1, remote_standin::WaitAllFreed(kGenerousMs)) << "seed " << seed;
  remote_standin::Ledger ledger;
  ASSERT_TRUE(remote_standin::GetLedger(&ledger));
  EXPECT_EQ(ledger.posted, ledger.freedOnce) << "seed " << seed;
  EXPECT_EQ(0, ledger.freedMore) << "seed " << seed;
  EXPECT_EQ(0, ledger.neverFreed) << "seed " << seed;
  EXPECT_EQ(remote_standin::CountCalls("eOpenApi"), remote_standin::CountCalls("eCloseApi"))
      << "each session closed once, seed " << seed;
  const size_t before = vm.callsTo("fire_eMsg_NetworkInRange").size();
  ASSERT_EQ(0, Call("eOpenApi"));
  ASSERT_GT(remote_standin::PostEvent(1, RecordBytes(279).Param(1, 77).bytes()), 0);
  ASSERT_TRUE(WaitForInRange(before + 1)) << "seed " << seed;
  EXPECT_EQ(0, Call("eCloseApi"));
}

}  // namespace
