// Closing while events are on their way: from inside a callback, from another thread while a callback
// blocks, with records still queued, with the service posting at the same time, and reopening from a
// callback. No record may be lost or handed back twice, and no dispatch may lose its JNIEnv or object.
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "bridge_harness.h"
#include "gate.h"

namespace {

using bridge_test::BridgeTest;
using bridge_test::Gate;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";

// Stops and joins a thread on every way out of a scope, failed assertions included.
class Joined {
 public:
  Joined(std::thread& thread, std::atomic<bool>& stop) : thread_(thread), stop_(stop) {}
  ~Joined() { Now(); }
  void Now() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread& thread_;
  std::atomic<bool>& stop_;
};

class CloseDuringEventsTest : public BridgeTest {};

TEST_F(CloseDuringEventsTest, ACallbackClosesTheSessionAndItsDispatchFinishes) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  std::atomic<int> closeStatus{-100};
  lumapi_ctl_set_status("eCloseApi", 4, 1);
  Gate queued;
  onInRange = [&](fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args& args) {
    if (args[0].asInt() != 1) return;
    queued.Wait();
    closeStatus = Close(self);
  };
  // The closing event and four more behind it in the queue.
  std::vector<int> records;
  for (int i = 1; i <= 5; ++i) records.push_back(PostEvent(RecordBytes(279).Param(1, i)));
  queued.Open();
  for (int record : records) ASSERT_NE(0, record);
  ASSERT_TRUE(WaitForEventThreadsToDetach());
  EXPECT_EQ(4, closeStatus.load()) << "the service's answer to the close";
  EXPECT_EQ(1u, vm.callsTo(kInRange).size()) << "no event after the close reaches Java";
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  EXPECT_EQ(0u, vm.liveGlobalRefs());
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  for (int record : records) EXPECT_EQ(1, lumapi_ctl_freed_count(record));
  EXPECT_EQ(0, PostEvent(RecordBytes(279))) << "closed: the service has no window";
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

// eCloseApi on another thread does not wait for the event thread; the blocked dispatch finishes later
// with what it started with, and the events queued behind it never reach Java.
TEST_F(CloseDuringEventsTest, ACloseWhileACallbackBlocksReturnsAndQueuedRecordsGoBack) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  Gate entered;
  Gate release;
  onInRange = [&](fakejvm::Env& env, fakejvm::Object&, const fakejvm::Args& args) {
    if (args[0].asInt() != 0) return;
    entered.Open();
    release.Wait();
    // The callback's Java code goes on after the close; the dispatch around it then ends with the
    // JNIEnv and object it started with (any use of a detached thread or a deleted reference is a
    // violation the teardown reports).
    env.newString(u"after the close");
  };
  constexpr int kQueued = 50;
  std::vector<int> records{PostEvent(RecordBytes(279).Param(1, 0))};
  ASSERT_TRUE(entered.Wait());
  for (int i = 1; i <= kQueued; ++i) records.push_back(PostEvent(RecordBytes(279).Param(1, i)));
  for (int record : records) ASSERT_NE(0, record);

  std::future<jint> closing = std::async(std::launch::async, [&] {
    fakejvm::AttachedThread caller(vm, "closer");
    fakejvm::NativeCall call(vm);
    return closeApi_(call.env(), call.ref(api));
  });
  const bool returnedWhileBlocked = closing.wait_for(bridge_test::kGenerous) == std::future_status::ready;
  release.Open();
  ASSERT_TRUE(returnedWhileBlocked) << "eCloseApi waited for the event thread";
  EXPECT_EQ(0, closing.get());

  ASSERT_TRUE(WaitForEventThreadsToDetach());
  EXPECT_EQ(1u, vm.callsTo(kInRange).size());
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  for (int record : records) EXPECT_EQ(1, lumapi_ctl_freed_count(record));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
}

// An application closes and reopens while a callback of the old session blocks (on a lock the
// application holds, say): the reopen waits for no callback. The new session's events run on its own
// thread; the old thread still hands back what was queued behind the blocked callback.
TEST_F(CloseDuringEventsTest, AReopenWhileAnOldCallbackBlocksStartsANewSessionAtOnce) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  Gate entered;
  Gate release;
  onInRange = [&](fakejvm::Env&, fakejvm::Object&, const fakejvm::Args& args) {
    if (args[0].asInt() != 0) return;
    entered.Open();
    release.Wait();
  };
  std::vector<int> records{PostEvent(RecordBytes(279).Param(1, 0))};
  ASSERT_TRUE(entered.Wait());
  records.push_back(PostEvent(RecordBytes(279).Param(1, 1)));  // queued behind the blocked callback

  std::future<jint> reopening = std::async(std::launch::async, [&] {
    fakejvm::AttachedThread caller(vm, "application");
    fakejvm::NativeCall call(vm);
    const jint closed = closeApi_(call.env(), call.ref(api));
    return closed != 0 ? closed : openApi_(call.env(), call.ref(api));
  });
  const bool returnedWhileBlocked = reopening.wait_for(bridge_test::kGenerous) == std::future_status::ready;
  if (returnedWhileBlocked) records.push_back(PostEvent(RecordBytes(279).Param(1, 2)));
  // A call is logged when it returns: the new session's event while the old callback still blocks.
  const bool newSessionHeard = returnedWhileBlocked && WaitForCalls(kInRange, 1);
  release.Open();
  ASSERT_TRUE(returnedWhileBlocked) << "eOpenApi waited for the old session's callback";
  EXPECT_EQ(0, reopening.get());
  for (int record : records) ASSERT_NE(0, record);

  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  for (int record : records) EXPECT_EQ(1, lumapi_ctl_freed_count(record));
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo(kInRange);
  EXPECT_TRUE(newSessionHeard);
  ASSERT_EQ(2u, calls.size()) << "the record queued at the close reaches no callback";
  EXPECT_EQ(fakejvm::Args{2}, calls[0].args);
  EXPECT_EQ(fakejvm::Args{0}, calls[1].args);
  EXPECT_NE(calls[0].thread, calls[1].thread);
  EXPECT_EQ(0, Close(api));
  EXPECT_EQ(2, ServiceCalls("eOpenApi"));
  EXPECT_EQ(2, ServiceCalls("eCloseApi"));
}

// A callback that closes and reopens runs on the event thread, which the new open must not wait for.
// The new session gets a thread of its own, and the old thread's end leaves it alone.
TEST_F(CloseDuringEventsTest, ACallbackThatClosesAndReopensStartsAWorkingSession) {
  const fakejvm::Object api = NewApi();
  ASSERT_EQ(0, Open(api));
  std::atomic<int> reopenStatus{-100};
  std::atomic<bool> reopened{false};
  onInRange = [&](fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args& args) {
    if (args[0].asInt() != 1) return;
    Close(self);
    reopenStatus = Open(self);
    reopened = true;
  };
  ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, 1)));
  ASSERT_TRUE(vm.waitFor([&] { return reopened.load(); }, bridge_test::kGenerous)) << "the reopen hung";
  EXPECT_EQ(0, reopenStatus.load());
  // The old thread ends; the new one stays.
  ASSERT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 2 && vm.threads().size() == 3; },
                         bridge_test::kGenerous));
  const std::thread::id oldThread = vm.callsTo(kInRange).front().thread;

  ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, 2)));
  ASSERT_TRUE(WaitForCalls(kInRange, 2));
  EXPECT_NE(oldThread, vm.callsTo(kInRange).back().thread);
  EXPECT_EQ(2, ServiceCalls("eOpenApi"));
  EXPECT_EQ(1, ServiceCalls("eCloseApi"));
  EXPECT_EQ(1u, vm.liveGlobalRefs()) << "the old session's reference went with its thread";

  // The close reaches the new thread: the old one did not clear what names it.
  EXPECT_EQ(0, Close(api));
  EXPECT_TRUE(WaitForEventThreadsToDetach());
  EXPECT_EQ(2, ServiceCalls("eCloseApi"));
}

// The service posts while the session closes. Every record that it posted must come back exactly once:
// the event thread may not end, and its window may not go, while the service can still post. Once the
// service is closed, every post is refused.
TEST_F(CloseDuringEventsTest, RecordsPostedAroundACloseAreHandedBackOrRefused) {
  constexpr int kRounds = 25;
  const fakejvm::Object api = NewApi();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(0, Open(api));
    std::atomic<bool> stop{false};
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::vector<int> posted;
    std::thread service([&] {
      for (int i = 0; !stop; ++i) {
        const int id = PostEvent(RecordBytes(279).Param(1, i));
        if (id != 0) {
          posted.push_back(id);
          ++accepted;
        } else {
          ++refused;
          std::this_thread::yield();
        }
      }
    });
    Joined joined(service, stop);
    ASSERT_TRUE(vm.waitFor([&] { return accepted.load() >= 20; }, bridge_test::kGenerous));
    const jint closed = Close(api);
    // Keep posting until the end of the session has surely been passed: refusals only.
    ASSERT_TRUE(vm.waitFor([&] { return vm.attachedThreadCount() == 1 && refused.load() >= 20; },
                           bridge_test::kGenerous));
    joined.Now();
    EXPECT_EQ(0, closed);
    // The thread hands back what is still queued only after it has detached, so wait for that.
    lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs);
    for (int id : posted) ASSERT_EQ(1, lumapi_ctl_freed_count(id)) << "record " << id;
    lumapi_ledger ledger{};
    lumapi_ctl_ledger(&ledger);
    EXPECT_EQ(accepted.load(), ledger.posted);
    EXPECT_EQ(0, ledger.freed_more);
    EXPECT_EQ(0, ledger.unknown_frees);
    lumapi_ctl_reset();
    vm.clearCalls();
  }
}

}  // namespace
