#include "reader_relay.h"

#include <thread>

#include "channel/spin_wait.h"

namespace servicehost {

namespace {
// One watcher is enough for the next turn; the other idle threads sleep.
constexpr int kMaxSpinners = 1;
}  // namespace

void ReaderRelay::Run(Read read) {
  read_ = std::move(read);
  Turn();
}

void ReaderRelay::Turn() {
  for (;;) {
    Take();
    Job job = read_();
    HandOn();
    if (job) job();
  }
}

bool ReaderRelay::TryTake() {
  bool expected = false;
  return !reading_.load() && reading_.compare_exchange_strong(expected, true);
}

void ReaderRelay::Take() {
  if (SpinUntil(spinners_, kMaxSpinners, [this] { return TryTake(); })) return;
  // A turn given up after the spin ended is taken here, under the lock that HandOn's wake takes.
  std::unique_lock<std::mutex> lock(mutex_);
  ++sleepers_;
  free_.wait(lock, [this] { return TryTake(); });
  --sleepers_;
}

void ReaderRelay::HandOn() {
  reading_.store(false);
  // A watcher takes the turn after this store, or stops watching after it and takes it under the lock.
  if (spinners_.load() > 0) return;
  bool spawn;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    spawn = sleepers_ == 0;
    if (!spawn) free_.notify_one();
  }
  // The threads live as long as the host, which ends the process, never the relay.
  if (spawn) std::thread([this] { Turn(); }).detach();
}

}  // namespace servicehost
