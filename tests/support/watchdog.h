// A watchdog against hangs: a test pets it at each step; if no pet comes for `bound`, it reports what
// was running and ends the program with a failure, since a hung thread cannot be unwound.
#ifndef LUMAPIJ_TESTS_WATCHDOG_H
#define LUMAPIJ_TESTS_WATCHDOG_H

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace bridge_test {

class Watchdog {
 public:
  Watchdog(std::chrono::milliseconds bound, std::string what)
      : bound_(bound), what_(std::move(what)), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  // Progress: the bound starts again; `step` names what runs now, for the report.
  void Pet(const std::string& step) {
    std::lock_guard<std::mutex> lock(mutex_);
    step_ = step;
    ++pets_;
    changed_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_) {
      const unsigned long long seen = pets_;
      if (!changed_.wait_for(lock, bound_, [&] { return stopped_ || pets_ != seen; })) {
        std::fprintf(stderr, "watchdog: %s: no progress for %lld ms at \"%s\": a call hangs\n", what_.c_str(),
                     static_cast<long long>(bound_.count()), step_.c_str());
        std::fflush(nullptr);
        std::_Exit(3);
      }
    }
  }

  const std::chrono::milliseconds bound_;
  const std::string what_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
  unsigned long long pets_ = 0;
  std::string step_ = "start";
  std::thread thread_;
};

}  // namespace bridge_test

#endif  // LUMAPIJ_TESTS_WATCHDOG_H
