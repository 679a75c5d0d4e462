// A callback that blocks while the session is closed: the close returns without waiting for it, the
// events queued behind it are handed back without reaching Java, and an eOpenApi made from another
// thread meanwhile opens a working session without waiting for it either.
#include <future>

#include "gate.h"
#include "soak_fixture.h"

namespace soak {
namespace {

using bridge_test::Gate;

class BlockingCloseTest : public SoakTest {};

TEST_F(BlockingCloseTest, NeitherCloseNorReopenWaitsForABlockedCallback) {
  constexpr int kRounds = 20;
  constexpr int kQueuedBehind = 8;
  for (int round = 0; round < kRounds; ++round) {
    const fakejvm::Object api = NewSoakApi();
    ASSERT_EQ(0, Open(api));
    Gate gate;
    std::promise<void> entered;
    std::atomic<bool> returned{false};
    std::atomic<int> later{0};
    onCallback = [&](const record_fuzz::EventShape&, fakejvm::Env&, fakejvm::Object&, const fakejvm::Args& args) {
      if (args[0].asInt() == 1) {
        entered.set_value();
        if (!gate.Wait()) ADD_FAILURE() << "the gate was never opened";
        returned = true;
      } else {
        ++later;
      }
    };
    const uint64_t before = callbacks.load();
    for (int i = 1; i <= 1 + kQueuedBehind; ++i) {
      ASSERT_NE(0, bridge_test::PostEvent(bridge_test::RecordBytes(279).Param(1, i)));
    }
    ASSERT_EQ(std::future_status::ready, entered.get_future().wait_for(bridge_test::kGenerous));

    ASSERT_EQ(0, Close(api));  // returns while the callback is still blocked
    EXPECT_FALSE(returned.load()) << "the close waited for the callback";

    // A new session is asked for from another Java thread while the old callback still blocks: it opens
    // without waiting for that callback.
    const fakejvm::Object next = NewSoakApi();
    std::future<jint> reopening = std::async(std::launch::async, [&] {
      fakejvm::AttachedThread attached(vm, "opener");
      return Open(next);
    });
    const bool reopenedWhileBlocked = reopening.wait_for(bridge_test::kGenerous) == std::future_status::ready;
    EXPECT_FALSE(returned.load());
    gate.Open();
    ASSERT_TRUE(reopenedWhileBlocked) << "eOpenApi waited for the old session's callback, round " << round;
    EXPECT_EQ(0, reopening.get());
    // The old callback ends on its own thread before this round's state goes.
    ASSERT_TRUE(vm.waitFor([&] { return returned.load(); }, bridge_test::kGenerous)) << "round " << round;
    EXPECT_EQ(0, later.load()) << "events queued behind the close reached Java";
    EXPECT_EQ(before + 1, callbacks.load());

    // The new session delivers.
    onCallback = nullptr;
    ASSERT_TRUE(PostMarkerAndWait()) << "round " << round;
    ASSERT_EQ(0, Close(next));
    ASSERT_TRUE(WaitForEventThreadsToDetach()) << "round " << round;
    ASSERT_TRUE(bridge_test::EveryRecordHandedBackOnce()) << "round " << round;
    lumapi_ctl_reset();
  }
}

}  // namespace
}  // namespace soak
