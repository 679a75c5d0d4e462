// One event from the service's post to the Java callback: the thread and order of delivery, the trace
// line, the events that are refused or have no case, and callbacks that are missing or throw.
#include <thread>

#include "bridge_harness.h"

namespace {

using bridge_test::BridgeTest;
using bridge_test::MessageLine;
using bridge_test::PostEvent;
using bridge_test::RecordBytes;
using bridge_test::TraceLine;
using bridge_test::TraceLines;

constexpr char kInRange[] = "fire_eMsg_NetworkInRange";
constexpr char kInRangeFailure[] = "API Failed firing eMsg_NetworkInRange.";

class EventDeliveryTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    api = NewApi();
    ASSERT_EQ(0, Open(api));
    lumtrace_ctl_set_level(3);
  }
  void TearDown() override {
    EXPECT_EQ(0, Close(api));
    BridgeTest::TearDown();
  }

  // Posts a last, ordinary event and waits for its callback: every event posted before it has then
  // been dealt with, on the one event thread.
  ::testing::AssertionResult Settle() {
    const size_t before = vm.callsTo(kInRange).size();
    if (PostEvent(RecordBytes(279).Param(1, -1)) == 0) return ::testing::AssertionFailure() << "post refused";
    if (!WaitForCalls(kInRange, before + 1)) return ::testing::AssertionFailure() << "the event thread is stuck";
    if (!lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs)) return ::testing::AssertionFailure() << "records left";
    return ::testing::AssertionSuccess();
  }

  fakejvm::Object api;
};

TEST_F(EventDeliveryTest, CallbacksRunOnOneEventThreadInPostingOrder) {
  constexpr int kEvents = 200;
  for (int i = 0; i < kEvents; ++i) ASSERT_NE(0, PostEvent(RecordBytes(279).Param(1, i).Param(2, 1000 + i)));
  ASSERT_TRUE(WaitForCalls(kInRange, kEvents));
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo(kInRange);
  ASSERT_EQ(static_cast<size_t>(kEvents), calls.size());
  for (int i = 0; i < kEvents; ++i) {
    EXPECT_EQ(fakejvm::Args{i}, calls[i].args) << "event " << i;
    EXPECT_EQ(calls[0].thread, calls[i].thread);
    EXPECT_EQ(api, calls[i].self);
  }
  EXPECT_NE(std::this_thread::get_id(), calls[0].thread);
}

TEST_F(EventDeliveryTest, EachDispatchedEventIsTracedWithItsMessageValueAndRecordAddress) {
  const int first = PostEvent(RecordBytes(279).Param(1, 1), 1);
  const int second = PostEvent(RecordBytes(279).Param(1, 2), 0x12345678);
  const int negative = PostEvent(RecordBytes(279).Param(1, 3), static_cast<uintptr_t>(0xFFFFFFF0u));
  ASSERT_TRUE(WaitForCalls(kInRange, 3));
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  // Read before the records are released: the lines name their addresses.
  const std::vector<TraceLine> expected = {MessageLine(1, first), MessageLine(0x12345678, second),
                                           MessageLine(0xFFFFFFF0u, negative)};
  EXPECT_EQ(expected, TraceLines());
}

TEST_F(EventDeliveryTest, NoLineIsTracedUnlessTheTraceLevelIsThree) {
  lumtrace_ctl_set_level(2);
  ASSERT_NE(0, PostEvent(RecordBytes(279)));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(TraceLines().empty());
}

// Refused events: the record goes back, and nothing else happens.
TEST_F(EventDeliveryTest, AnEventWithMessageValueZeroIsHandedBackUnseen) {
  const int record = PostEvent(RecordBytes(279).Param(1, 99), 0);
  ASSERT_NE(0, record);
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  EXPECT_EQ(1, lumapi_ctl_freed_count(record));
  EXPECT_TRUE(vm.callsTo(kInRange).empty());
  EXPECT_TRUE(TraceLines().empty());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(1u, vm.callsTo(kInRange).size());
}

TEST_F(EventDeliveryTest, AnEventMessageWithoutARecordIsIgnored) {
  ASSERT_TRUE(lumapi_ctl_post_message(bridge_test::kEventMessage, 1, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(1u, vm.callsTo(kInRange).size()) << "only the settling event";
  EXPECT_EQ(1, ServiceCalls("eFreeEventMemory")) << "nothing is handed back for a null record";
  lumapi_ledger ledger{};
  lumapi_ctl_ledger(&ledger);
  EXPECT_EQ(0, ledger.unknown_frees);
}

TEST_F(EventDeliveryTest, ACodeWithoutACaseIsTracedAndHandedBackWithoutACallback) {
  for (const uint32_t code : {256u, 263u, 265u, 299u, 304u, 0u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(code);
    lumtrace_ctl_clear();
    vm.clearCalls();
    const int record = PostEvent(RecordBytes(code).Param(1, 5));
    ASSERT_NE(0, record);
    ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
    EXPECT_EQ(1, lumapi_ctl_freed_count(record));
    EXPECT_EQ(std::vector<TraceLine>{MessageLine(1, record)}, TraceLines()) << "no failure text";
    EXPECT_TRUE(vm.calls().empty()) << "no Java call at all";
  }
}

TEST_F(EventDeliveryTest, AMissingCallbackIsTracedAndLeavesNoExceptionPending) {
  ASSERT_EQ(0, Close(api));
  ASSERT_TRUE(WaitForEventThreadsToDetach());
  vm.defineClass("test/ApiWithoutCallbacks");
  const fakejvm::Object bare = vm.newObject("test/ApiWithoutCallbacks");
  ASSERT_EQ(0, Open(bare));
  lumtrace_ctl_clear();
  const int first = PostEvent(RecordBytes(279).Param(1, 1));
  const int second = PostEvent(RecordBytes(279).Param(1, 2));
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  const std::vector<TraceLine> expected = {MessageLine(1, first), {"LUMAPIJ", kInRangeFailure},
                                           MessageLine(1, second), {"LUMAPIJ", kInRangeFailure}};
  EXPECT_EQ(expected, TraceLines());
  EXPECT_TRUE(vm.callsTo(kInRange).empty());
  // The lookup's NoSuchMethodError is cleared at the end of each event (the record is handed back just
  // before, so the idle thread is waited for); the second lookup would have been made with it pending
  // otherwise, a violation.
  EXPECT_TRUE(vm.waitFor([&] { return static_cast<bool>(fakejvm::NoPendingExceptions(vm)); }, bridge_test::kGenerous));
  EXPECT_EQ(0, Close(bare));
  ASSERT_TRUE(WaitForEventThreadsToDetach());
  ASSERT_EQ(0, Open(api));  // for the fixture's own close
}

TEST_F(EventDeliveryTest, ACallbackThatThrowsDoesNotStopTheNextEvent) {
  int seen = 0;
  onInRange = [&](fakejvm::Env& env, fakejvm::Object&, const fakejvm::Args&) {
    if (++seen == 1) env.throwNew("java/lang/IllegalStateException", "listener failed");
  };
  const int throwing = PostEvent(RecordBytes(279).Param(1, 1));
  const int next = PostEvent(RecordBytes(279).Param(1, 2));
  ASSERT_TRUE(WaitForCalls(kInRange, 2));
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo(kInRange);
  ASSERT_EQ(2u, calls.size());
  EXPECT_TRUE(calls[0].thrown.isThrowable());
  EXPECT_TRUE(calls[1].thrown.isNull());
  EXPECT_EQ(fakejvm::Args{2}, calls[1].args);
  EXPECT_EQ(1, lumapi_ctl_freed_count(throwing));
  EXPECT_EQ(1, lumapi_ctl_freed_count(next));
  // An exception is not a failure to deliver: no failure text.
  EXPECT_EQ((std::vector<TraceLine>{MessageLine(1, throwing), MessageLine(1, next)}), TraceLines());
}

// Without room for the dispatch's local frame the event cannot be delivered; it is still traced and
// handed back, the OutOfMemoryError is cleared and the next event goes through.
TEST_F(EventDeliveryTest, AnEventWithoutRoomForItsLocalFrameIsHandedBack) {
  vm.failAllocations(fakejvm::Alloc::LocalFrame, 1);
  const int starved = PostEvent(RecordBytes(279).Param(1, 1));
  ASSERT_NE(0, starved);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(1, lumapi_ctl_freed_count(starved));
  const std::vector<fakejvm::CallRecord> calls = vm.callsTo(kInRange);
  ASSERT_EQ(1u, calls.size());
  EXPECT_EQ(fakejvm::Args{-1}, calls[0].args);
  const std::vector<TraceLine> lines = TraceLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(MessageLine(1, starved), lines.front()) << "the starved event is traced like any other";
}

// Every dispatch frees what it made: the idle event thread holds no local reference, after one event
// as after thousands, and no dispatch holds more than the first did. (A record is handed back just
// before its dispatch ends, so the thread is waited for until it is idle.)
TEST_F(EventDeliveryTest, LocalReferencesDoNotGrowWithTheNumberOfEvents) {
  constexpr int kEvents = 2000;
  ASSERT_NE(0, PostEvent(RecordBytes(279)));
  ASSERT_TRUE(WaitForCalls(kInRange, 1));
  const std::thread::id eventThread = vm.callsTo(kInRange).front().thread;
  const auto idle = [&] { return vm.liveLocalRefs(eventThread) == 0; };
  ASSERT_TRUE(vm.waitFor(idle, bridge_test::kGenerous));
  const auto peak = [&] {
    for (const fakejvm::ThreadInfo& info : vm.threads()) {
      if (info.id == eventThread) return info.peakLocalRefs;
    }
    return size_t{0};
  };
  const size_t peakAfterOne = peak();
  EXPECT_GT(peakAfterOne, 0u);

  vm.setCallLogging(false);
  // Mixed with events that fail (no case, refused) so that every path of the frame is counted.
  for (int i = 0; i < kEvents; ++i) {
    const uint32_t code = i % 4 == 3 ? 263u : 279u;
    ASSERT_NE(0, PostEvent(RecordBytes(code).Param(1, i), i % 5 == 4 ? 0 : 1));
  }
  ASSERT_TRUE(lumapi_ctl_wait_all_freed(bridge_test::kGenerousMs));
  vm.setCallLogging(true);
  EXPECT_TRUE(vm.waitFor(idle, bridge_test::kGenerous)) << vm.liveLocalRefs(eventThread) << " left";
  EXPECT_EQ(peakAfterOne, peak());
}

}  // namespace
