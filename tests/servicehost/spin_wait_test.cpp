// How long a caller watches for its answer before it sleeps follows the answers' usual time: a few times
// it, never under the shortest or over the longest spin, and one slow call stretches it for a few calls
// only.
#include <gtest/gtest.h>

#include <chrono>

#include "channel/spin_wait.h"

namespace servicehost {
namespace {

using std::chrono::microseconds;

TEST(SpinBudget, FollowsTheAnswersWithinItsBounds) {
  struct Case {
    const char* name;
    int answers;            // answers of `tookUs` each, after a fresh start
    int64_t tookUs;
    int64_t lowestUs, highestUs;  // where the limit ends
  };
  const Case cases[] = {
      {"a fresh budget", 0, 0, kSpinTime.count(), kSpinTime.count()},
      {"the development host's round trips", 200, 20, 78, 82},
      {"answers faster than any spin", 200, 1, SpinBudget::kShortestUs, SpinBudget::kShortestUs},
      {"Wine's round trips", 200, 400, 1590, 1610},
      {"slower than the longest spin", 200, 1500, SpinBudget::kLongestUs, SpinBudget::kLongestUs},
      {"calls that sleep in the service", 200, 300000, SpinBudget::kLongestUs, SpinBudget::kLongestUs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpinBudget budget;
    for (int i = 0; i < c.answers; ++i) budget.Answered(microseconds(c.tookUs));
    EXPECT_GE(budget.Limit().count(), c.lowestUs);
    EXPECT_LE(budget.Limit().count(), c.highestUs);
  }
}

TEST(SpinBudget, OneSlowCallStretchesTheSpinForAFewCallsOnly) {
  SpinBudget budget;
  for (int i = 0; i < 200; ++i) budget.Answered(microseconds(20));
  const microseconds usual = budget.Limit();
  budget.Answered(std::chrono::seconds(300));
  EXPECT_LE(budget.Limit().count(), usual.count() + SpinBudget::kLongestUs / 2);
  EXPECT_GT(budget.Limit(), usual);
  for (int i = 0; i < 40; ++i) budget.Answered(microseconds(20));
  EXPECT_LE(budget.Limit().count(), usual.count() + 10);
}

TEST(SpinUntil, StopsAtItsLimitOrAtTheAnswer) {
  std::atomic<int> spinners{0};
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SpinUntil(spinners, 1, microseconds(2000), [] { return false; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, microseconds(2000));
  int asked = 0;
  EXPECT_TRUE(SpinUntil(spinners, 1, std::chrono::seconds(60), [&] { return ++asked == 3; }));
  // Beyond the spinners allowed, a waiter asks once and does not spin.
  spinners = 1;
  asked = 0;
  EXPECT_FALSE(SpinUntil(spinners, 1, std::chrono::seconds(60), [&] { return ++asked > 1; }));
  EXPECT_EQ(1, asked);
  EXPECT_EQ(1, spinners.load());
}

}  // namespace
}  // namespace servicehost
