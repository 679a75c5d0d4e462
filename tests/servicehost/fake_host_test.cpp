// The real proxy (and the bridge where it matters) against a host that misbehaves (fake_host.cpp): one
// that never says hello, never answers, stops reading, floods, answers with the wrong kind, code or id,
// or posts an event while it opens and dies. Each case ends in -9 (or the right status) within the
// deadline, says why in the end reason, and leaves no caller waiting. This program lies in a folder of
// its own with a copy of the proxy, of the bridge and the fake host named lumapihost, which the proxy
// starts from its own folder; the fake host's behaviour is named as the service folder.
#include <windows.h>

#include <stdarg.h>

#include <stdio.h>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <future>
#include <mutex>

#include "channel/frame.h"
#include "fakejvm/fakejvm.h"
#include "lumapi_simulation.h"
#include "process_kill.h"
#include "service_host_fixture.h"

extern "C" BOOL lumapij_trace(const char* component, const char* format, va_list arguments);

namespace {

using namespace servicehost_test;

// Short, so that each case that waits for a deadline takes about this long; the watchdogs below are
// generous.
constexpr unsigned kDeadlineMs = 1500;

BOOL Trace(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const BOOL written = lumapij_trace("FAKEHOSTTEST", format, arguments);
  va_end(arguments);
  return written;
}

// A call that must not hang: its result, or a failure after the watchdog's generous wait.
template <typename F>
int WithinWatchdog(F call) {
  auto result = std::async(std::launch::async, call);
  if (result.wait_for(std::chrono::milliseconds(kGenerousMs)) != std::future_status::ready) {
    ADD_FAILURE() << "the call hangs";
    std::abort();  // the thread cannot be taken back; the suite cannot go on
  }
  return result.get();
}

// For a call that must stay on the calling thread (a native, on a thread attached to the virtual
// machine): ends the program if the scope is not left within the watchdog's generous wait.
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!changed_.wait_for(lock, std::chrono::milliseconds(kGenerousMs), [this] { return done_; })) {
            fprintf(stderr, "the call hangs\n");
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread thread_;
};

class FakeHost : public ::testing::Test {
 protected:
  void SetUp() override {
    lumapihost_set_ended_callback(&EndedHosts::Callback, nullptr);
    lumapihost_set_timeout(kDeadlineMs);
    if (lumapihost_state() == LUMAPIHOST_ENDED) eCloseApi();
    endsBefore_ = EndedHosts::Get().Count();
  }
  void TearDown() override {
    // The host is gone and told once: the reader, the writer and the supervisor are done with it.
    EXPECT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore_ + 1; })) << EndReason();
    EXPECT_EQ(LUMAPIHOST_ENDED, lumapihost_state());
    EXPECT_EQ(0ul, lumapihost_process_id());
    eCloseApi();
    lumapihost_record_counts counts{};
    lumapihost_records(&counts);
    EXPECT_EQ(0, counts.outstanding);
    EXPECT_EQ(counts.copied, counts.freed + counts.dropped);
  }
  void Use(const char* behaviour) { lumapihost_set_service_folder(behaviour); }
  std::string LastReason() {
    std::lock_guard<std::mutex> lock(EndedHosts::Get().mutex);
    return EndedHosts::Get().reasons.empty() ? std::string() : EndedHosts::Get().reasons.back();
  }

  size_t endsBefore_ = 0;
};

struct MisbehaviourCase {
  const char* behaviour;
  const char* reason;  // what the end reason says of the cause
};

class Misbehaviour : public FakeHost, public ::testing::WithParamInterface<MisbehaviourCase> {};

// Every one of them: the call and every later one until eCloseApi return -9, and the end is told with
// the cause, once, in one sentence with the exit code in words.
TEST_P(Misbehaviour, EndsTheHostAndEveryCallIsMinus9) {
  Use(GetParam().behaviour);
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, WithinWatchdog([] { return eGetBatteryMode(4); }));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, WithinWatchdog([] { return eGetSignalQuality(4); }));
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, WithinWatchdog([] { return lumapihost_ping(nullptr); }));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore_ + 1; }));
  const std::string reason = LastReason();
  EXPECT_EQ(reason, EndReason());
  EXPECT_EQ(0u, reason.find("The service host ended: ")) << reason;
  EXPECT_NE(std::string::npos, reason.find(GetParam().reason)) << reason;
  EXPECT_NE(std::string::npos, reason.find("(exit code ")) << reason;
  EXPECT_EQ('.', reason.back()) << reason;
  EXPECT_NE(0, lumapihost_exit_code()) << "the proxy killed it";
}

INSTANTIATE_TEST_SUITE_P(FakeHost, Misbehaviour,
                         ::testing::Values(MisbehaviourCase{"silent", "it did not say hello within 1500 ms"},
                                           MisbehaviourCase{"mute", "it did not answer eGetBatteryMode within 1500 ms"},
                                           MisbehaviourCase{"flood", "it did not answer eGetBatteryMode within 1500 ms"},
                                           MisbehaviourCase{"wrong-kind", "it answered eGetBatteryMode with a control reply"},
                                           MisbehaviourCase{"wrong-code", "it answered eGetBatteryMode with a reply of code"},
                                           MisbehaviourCase{"wrong-id", "it answered a call that was not made"}),
                         [](const ::testing::TestParamInfo<MisbehaviourCase>& info) {
                           std::string name = info.param.behaviour;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

// The start itself is bounded by the deadline: a host that never takes its channel (on Windows it never
// makes the queue the channel's message goes to; on POSIX it never says hello) fails the call within it.
TEST_F(FakeHost, AHostThatNeverTakesItsChannelFailsTheStartWithinTheDeadline) {
  Use("no-channel");
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, WithinWatchdog([] { return eGetSignalQuality(4); }));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore_ + 1; }));
  const std::string reason = LastReason();
  EXPECT_NE(std::string::npos, reason.find("within 1500 ms")) << reason;
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, eGetBatteryMode(4)) << "until eCloseApi";
}

TEST_F(FakeHost, AHostThatStopsReadingNeitherBlocksTracingNorACallPastTheDeadline) {
  Use("deaf");
  ASSERT_EQ(0, WithinWatchdog([] { return lumapihost_ping(nullptr); })) << "it answers the first frame";
  // Far more than the channel holds: no line waits, the ones beyond the queue are dropped and counted.
  const std::string line(4096, 'x');
  int refused = WithinWatchdog([&] {
    int count = 0;
    for (int i = 0; i < 2000; ++i) count += Trace("%s %d", line.c_str(), i) ? 0 : 1;
    return count;
  });
  EXPECT_GT(refused, 0);
  // A request larger than the channel's buffers: its write blocks until the deadline kills the host.
  const std::u16string user(400000, u'u');
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, WithinWatchdog([&] {
              return eLogon(reinterpret_cast<const WCHAR*>(user.c_str()), nullptr, nullptr, nullptr);
            }));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore_ + 1; }));
  EXPECT_NE(std::string::npos, LastReason().find("within 1500 ms")) << LastReason();
  EXPECT_NE(std::string::npos, LastReason().find("of the bridge's trace lines were dropped")) << LastReason();
}

TEST_F(FakeHost, AHostThatWorksCarriesTextsBeyond65536UnitsAndRefusesOnlyWhatNoFrameHolds) {
  Use("answer");
  const std::u16string longer(70000, u'a');
  const WCHAR* text = reinterpret_cast<const WCHAR*>(longer.c_str());
  EXPECT_EQ(0, WithinWatchdog([&] { return eLogon(text, text, nullptr, nullptr); })) << EndReason();
  // Two texts that each fit, together not: refused at once, and the host lives on.
  const std::u16string half(300000, u'b');
  const WCHAR* big = reinterpret_cast<const WCHAR*>(half.c_str());
  EXPECT_EQ(BRIDGE_STATUS_TEXT_TOO_LONG, WithinWatchdog([&] { return eLogon(big, big, nullptr, nullptr); }));
  const std::u16string over(600000, u'c');
  EXPECT_EQ(BRIDGE_STATUS_TEXT_TOO_LONG, WithinWatchdog([&] {
              return eAuthenticate(reinterpret_cast<const WCHAR*>(over.c_str()), nullptr);
            }));
  EXPECT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
  EXPECT_EQ(0, lumapihost_ping(nullptr));
  // A switch the channel cannot carry fails at once too (a simulation file path over the frame).
  const std::string path(servicehost::MAX_FRAME_PAYLOAD + 1, 'p');
  lumapi_sim_error error{};
  EXPECT_EQ(0, WithinWatchdog([&] { return lumapi_sim_on_file(1, path.c_str(), &error); }));
  EXPECT_NE(std::string::npos, std::string(error.message).find("longer than")) << error.message;
  EXPECT_EQ(LUMAPIHOST_RUNNING, lumapihost_state());
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
}

// The simulation the program chose holds for every host: the proxy makes the last switch again to a
// new host right after its hello, before any other call. (A run of its own: from then on every host of
// the process gets the switch first, which the hosts above that answer nothing would not answer.)
class FakeHostSimulation : public FakeHost {};

TEST_F(FakeHostSimulation, TheLastSwitchIsMadeToEveryNewHostFirst) {
  Use("answer");
  ASSERT_EQ(0, lumapihost_ping(nullptr)) << EndReason();
  lumapi_sim_error error{};
  ASSERT_EQ(1, lumapi_sim_on_file(7, "scenario.txt", &error)) << error.message;
  EXPECT_EQ(2, lumapi_sim_running()) << "the switch came after the ping";
  const size_t ends = EndedHosts::Get().Count();
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == ends + 1; }));
  eCloseApi();
  EXPECT_EQ(0, WithinWatchdog([] { return eGetBatteryMode(1); })) << EndReason();
  EXPECT_EQ(1, lumapi_sim_running()) << "the new host heard the switch before any other call";
  endsBefore_ = ends + 1;
  ASSERT_TRUE(KillProcess(lumapihost_process_id()));
}

// The bridge, driven as Java drives it (the fake virtual machine), against a host that posts an event
// while it opens and then dies: the open returns -9, and the opener, which holds a lock its listener
// takes (docs/threading.md allows that), is not deadlocked by the refused session's thread.
constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";
using SessionNative = jint(JNICALL*)(JNIEnv*, jobject);

HMODULE BridgeModule() {
  static HMODULE module = LoadLibraryA(servicehost::JoinPath(servicehost::ProgramFolder(), "lumapij.dll").c_str());
  return module;
}

SessionNative Native(const char* name) {
  return reinterpret_cast<SessionNative>(reinterpret_cast<void*>(
      GetProcAddress(BridgeModule(), (std::string("Java_com_Korvex_Airvane_API_eWirelessAPI_") + name).c_str())));
}

TEST_F(FakeHost, AnOpenWhoseHostPostsAndDiesReturnsMinus9WhileTheOpenerHoldsTheListenersLock) {
  ASSERT_NE(nullptr, BridgeModule()) << "lumapij did not load";
  Use("post-and-die");
  fakejvm::Vm vm;
  std::mutex listenerLock;
  std::atomic<int> delivered{0};
  vm.defineClass(kApiClass).method("fire_eMsg_NetworkInRange", "(I)V",
                                   [&](fakejvm::Env&, fakejvm::Object&, const fakejvm::Args&) {
                                     std::lock_guard<std::mutex> lock(listenerLock);
                                     ++delivered;
                                   });
  fakejvm::Object api = vm.newObject(kApiClass);
  int status = 0;
  {
    std::lock_guard<std::mutex> opener(listenerLock);
    const Watchdog watchdog;
    fakejvm::NativeCall call(vm);
    status = Native("eOpenApi")(call.env(), call.ref(api));
  }
  EXPECT_EQ(BRIDGE_STATUS_SERVICE_HOST_ENDED, status);
  // The refused session's thread ends by itself once the listener could take the lock, handing back
  // what it held.
  EXPECT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1; }, std::chrono::milliseconds(kGenerousMs)))
      << "the refused session's thread is still attached";
  EXPECT_LE(delivered.load(), 1);
  EXPECT_TRUE(fakejvm::NoViolations(vm));
  EXPECT_TRUE(fakejvm::NoLeakedReferences(vm));
  ASSERT_TRUE(WaitUntil([&] { return EndedHosts::Get().Count() == endsBefore_ + 1; }));
  EXPECT_NE(std::string::npos, LastReason().find("it closed the channel")) << LastReason();
  EXPECT_NE(std::string::npos, LastReason().find("(exit code 7)")) << LastReason();
}

}  // namespace
