// A gate a callback waits at until the test opens it; bounded, so that a fault ends as a failure.
#ifndef LUMAPIJ_TESTS_GATE_H
#define LUMAPIJ_TESTS_GATE_H

#include <condition_variable>
#include <mutex>

#include "bridge_harness.h"

namespace bridge_test {

class Gate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // False when the gate stayed shut for kGenerous.
  bool Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kGenerous, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

}  // namespace bridge_test

#endif  // LUMAPIJ_TESTS_GATE_H
