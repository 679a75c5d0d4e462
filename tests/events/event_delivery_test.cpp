// Every row of the table reaches its callback on the event thread, with its arguments in order, and
// leaves exactly the message line in the trace.
#include <gtest/gtest.h>

#include "event_callbacks.h"
#include "event_fixture.h"
#include "event_rows.h"

namespace {

::testing::AssertionResult DeliveredAsRow(const EventRow& row, const fakejvm::CallRecord& call,
                                          const fakejvm::Object& api, std::thread::id mainThread,
                                          const std::vector<fakejvm::CallRecord>& calls) {
  const EventCallback& callback = CallbackOf(row.record.type());
  if (call.method != callback.method || call.signature != callback.signature) {
    return ::testing::AssertionFailure() << "called " << call.method << call.signature << ", expected "
                                         << callback.method << callback.signature;
  }
  if (call.self != api) return ::testing::AssertionFailure() << "called on " << call.self.describe();
  if (call.thread == mainThread) return ::testing::AssertionFailure() << "called on the Java caller's thread";
  if (!call.thrown.isNull()) return ::testing::AssertionFailure() << "the callback threw " << call.thrown.describe();
  return CheckArguments(call.method, call.args, row.arguments, calls);
}

size_t ObjectsExpected(const EventRow& row) {
  size_t objects = 0;
  for (const ExpectedValue& argument : row.arguments) objects += argument.IsObject() ? 1 : 0;
  return objects;
}

size_t ConstructorCallCount(const std::vector<fakejvm::CallRecord>& calls) {
  size_t made = 0;
  for (const fakejvm::CallRecord& call : calls) made += call.method == "<init>" ? 1 : 0;
  return made;
}

class EventDeliveryTest : public EventFixture, public ::testing::WithParamInterface<EventRow> {};

TEST_P(EventDeliveryTest, ReachesItsCallbackWithItsArguments) {
  const EventRow& row = GetParam();
  Open();
  const PostedRecord posted = Post(row.record);
  Settle();

  const std::vector<fakejvm::CallRecord> callbacks = CallbackCalls();
  ASSERT_EQ(callbacks.size(), 1u);
  const std::vector<fakejvm::CallRecord> calls = vm_.calls();
  EXPECT_TRUE(DeliveredAsRow(row, callbacks[0], api_, vm_.threads().front().id, calls));
  EXPECT_EQ(ConstructorCallCount(calls), ObjectsExpected(row)) << "value objects made";
  EXPECT_EQ(TraceLines(), std::vector<TraceLine>{MessageLine(posted)});
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EventDeliveryTest, ::testing::ValuesIn(EventRows()),
                         [](const ::testing::TestParamInfo<EventRow>& info) { return info.param.name; });

// The table covers every code that has a callback.
TEST(EventTable, HoldsEveryCode) {
  for (const EventCallback& callback : EventCallbacks()) {
    bool found = false;
    for (const EventRow& row : EventRows()) found = found || row.record.type() == callback.code;
    EXPECT_TRUE(found) << "no row for " << callback.method;
  }
  EXPECT_EQ(EventCallbacks().size(), 36u);
}

// The whole table in one session, in order: nothing one event looked up or made serves the next.
using EventSequenceTest = EventFixture;

TEST_F(EventSequenceTest, EveryRowInOneSessionInOrder) {
  Open();
  std::vector<TraceLine> expectedTrace;
  for (const EventRow& row : EventRows()) expectedTrace.push_back(MessageLine(Post(row.record)));
  Settle();

  const std::vector<fakejvm::CallRecord> callbacks = CallbackCalls();
  const std::vector<fakejvm::CallRecord> calls = vm_.calls();
  ASSERT_EQ(callbacks.size(), EventRows().size());
  for (size_t i = 0; i < callbacks.size(); ++i) {
    EXPECT_TRUE(DeliveredAsRow(EventRows()[i], callbacks[i], api_, vm_.threads().front().id, calls))
        << EventRows()[i].name;
  }
  EXPECT_EQ(TraceLines(), expectedTrace);
}

}  // namespace
