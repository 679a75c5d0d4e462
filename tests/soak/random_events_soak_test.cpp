// Many events of random types with random payloads, delivered while Java threads call natives. In batches,
// each ended by a marker: every record is handed back exactly once, every event that has a callback
// reaches it once, and the event thread holds no more local references than when it started.
#include "soak_fixture.h"

namespace soak {
namespace {

class RandomEventsSoakTest : public SoakTest {};

TEST_F(RandomEventsSoakTest, EveryRecordComesBackOnceWhileNativesRun) {
  const int total = SoakCount("LUMAPIJ_SOAK_EVENTS", 100000);
  const int batch = 5000;
  const uint32_t seed = SoakSeed();
  RecordProperty("seed", static_cast<int>(seed));
  RandomEvents events(seed);
  const fakejvm::Object api = NewSoakApi();
  ASSERT_EQ(0, Open(api));
  const size_t localsAtStart = EventThreadLocals();
  // Some listeners throw; the next event must arrive all the same.
  onCallback = [](const record_fuzz::EventShape&, fakejvm::Env& env, fakejvm::Object&, const fakejvm::Args& args) {
    if (!args.empty() && args[0].type() == fakejvm::Value::Type::Int && (args[0].asInt() & 15) == 0) {
      env.throwNew("java/lang/IllegalStateException", "a listener failed");
    }
  };

  NativeCallers callers(vm, api, 3, seed);
  uint64_t reachingJava = 0;
  for (int posted = 0; posted < total;) {
    const int count = std::min(batch, total - posted);
    for (int i = 0; i < count; ++i) {
      const RandomEvent event = events.Next();
      ASSERT_NE(0, Post(event)) << "event " << posted + i << " could not be posted";
      if (event.reachesJava) ++reachingJava;
    }
    posted += count;
    ASSERT_TRUE(PostMarkerAndWait()) << "after " << posted << " events";
    ASSERT_TRUE(bridge_test::EveryRecordHandedBackOnce()) << "after " << posted << " events (seed " << seed << ")";
    EXPECT_EQ(reachingJava, callbacks.load()) << "after " << posted << " events (seed " << seed << ")";
    // The marker's callback runs inside its dispatch, whose frame is popped just after: wait for it,
    // so that only references that stay count.
    EXPECT_TRUE(vm.waitFor([&] { return EventThreadLocals() == localsAtStart; }))
        << "the event thread holds " << EventThreadLocals() << " local references, not " << localsAtStart
        << ", after " << posted << " events";
    EXPECT_EQ(1u, vm.liveGlobalRefs()) << "the session's object, and nothing else";
    lumapi_ctl_reset();  // every record is back: the service may let go of them
  }
  callers.Stop();
  EXPECT_GT(callers.FewestCalls(), 0u) << "every caller thread made calls while events were delivered";
  EXPECT_EQ(std::vector<std::string>(), callers.Failures());
  EXPECT_EQ(0, Close(api));
}

}  // namespace
}  // namespace soak
