// A short spin before a thread sleeps: waking a sleeping thread costs more than a round trip of the
// channel itself (a system call on each side, and the scheduler's delay; under Wine a trip through
// wineserver each), so a waiter whose answer is due within that time watches for it instead. The spin
// is bounded in time, yields the processor as it goes (a machine with few cores still runs the thread
// that brings the answer), and a caller bounds how many threads spin at once.
//
// How long to spin is learnt from the answers themselves (SpinBudget): a few times their usual time,
// within fixed bounds. A round trip of the channel takes some 10 to 50 us on Linux and 200 to 700 us
// under Wine; one fixed time would either stop short of Wine's answers (and pay the wake on every call)
// or burn a millisecond on Linux whenever a call is slow.
#ifndef SERVICEHOST_CHANNEL_SPIN_WAIT_H
#define SERVICEHOST_CHANNEL_SPIN_WAIT_H

#include <stdint.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace servicehost {

// The spin of a waiter that has no record of answers yet.
constexpr std::chrono::microseconds kSpinTime{250};

class SpinBudget {
 public:
  static constexpr uint32_t kShortestUs = 50;
  static constexpr uint32_t kLongestUs = 2000;

  // How long a waiter spins now.
  std::chrono::microseconds Limit() const {
    const uint32_t fourTimes = typical_.load(std::memory_order_relaxed) / (kUnitsPerUs / 4);
    return std::chrono::microseconds(std::min(kLongestUs, std::max(kShortestUs, fourTimes)));
  }
  // An answer came `took` after its request was written (spun for or slept for alike). An answer slower
  // than the longest spin counts as the longest, so that one slow call stretches the spin for a few
  // calls only. Threads may report at once: the estimate is a guide, and a lost update costs nothing.
  void Answered(std::chrono::microseconds took) {
    const int64_t sample = std::min<int64_t>(std::max<int64_t>(took.count(), 0), kLongestUs) * kUnitsPerUs;
    const int64_t typical = typical_.load(std::memory_order_relaxed);
    typical_.store(static_cast<uint32_t>(typical + (sample - typical) / 8), std::memory_order_relaxed);
  }

 private:
  static constexpr uint32_t kUnitsPerUs = 16;  // the estimate's fraction, so that it settles on the answers
  std::atomic<uint32_t> typical_{static_cast<uint32_t>(kSpinTime.count() * kUnitsPerUs / 4)};
};

// True as soon as `ready()` is; false when `limit` passed first. `spinners` counts the threads spinning
// now; beyond `maxSpinners` the thread does not spin at all.
template <typename Ready>
bool SpinUntil(std::atomic<int>& spinners, int maxSpinners, std::chrono::microseconds limit, Ready ready) {
  if (spinners.fetch_add(1) >= maxSpinners) {
    spinners.fetch_sub(1);
    return ready();
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  bool done = false;
  for (unsigned i = 1; !(done = ready()); ++i) {
    if ((i & 15) != 0) {
      __builtin_ia32_pause();
      continue;
    }
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::yield();
  }
  spinners.fetch_sub(1);
  return done;
}

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_SPIN_WAIT_H
