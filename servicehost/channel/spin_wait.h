// A short spin before a thread sleeps: waking a sleeping thread costs more than a round trip of the
// channel itself (a system call on each side, and the scheduler's delay), so a waiter whose answer is
// due within that time watches for it instead. The spin is bounded in time, yields the processor as
// it goes (a machine with few cores still runs the thread that brings the answer), and a caller bounds
// how many threads spin at once.
#ifndef SERVICEHOST_CHANNEL_SPIN_WAIT_H
#define SERVICEHOST_CHANNEL_SPIN_WAIT_H

#include <atomic>
#include <chrono>
#include <thread>

namespace servicehost {

// How long a waiter spins before it sleeps: beyond a round trip of the channel on Linux and under Wine.
constexpr std::chrono::microseconds kSpinTime{250};

// True as soon as `ready()` is; false when kSpinTime passed first. `spinners` counts the threads spinning
// now; beyond `maxSpinners` the thread does not spin at all.
template <typename Ready>
bool SpinUntil(std::atomic<int>& spinners, int maxSpinners, Ready ready) {
  if (spinners.fetch_add(1) >= maxSpinners) {
    spinners.fetch_sub(1);
    return ready();
  }
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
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
