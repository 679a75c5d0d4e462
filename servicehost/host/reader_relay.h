// The host's threads take turns at reading the channel: the thread that has read a frame hands the
// reading on to another thread and then runs the frame's job itself. A request thus reaches the service
// without waiting for a second thread to wake, and a slow service call never holds back another
// caller's, whose frame another thread reads. The next reader is a thread that has just finished its
// job and watches for the turn a moment before it sleeps (spin_wait.h), so that a steady stream of calls
// hands the reading on without a wake; else a sleeping one, woken; else a new one.
#ifndef SERVICEHOST_HOST_READER_RELAY_H
#define SERVICEHOST_HOST_READER_RELAY_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace servicehost {

class ReaderRelay {
 public:
  using Job = std::function<void()>;
  // Reads one frame and returns its job (empty for none); called on one thread at a time.
  using Read = std::function<Job()>;

  // The calling thread becomes the first reader. Never returns: the host ends the process.
  [[noreturn]] void Run(Read read);

 private:
  [[noreturn]] void Turn();
  bool TryTake();
  // Waits until this thread has the turn to read.
  void Take();
  // Gives the turn up to a watching, a sleeping or a new thread.
  void HandOn();

  Read read_;
  std::atomic<bool> reading_{false};  // a thread has the turn
  std::atomic<int> spinners_{0};      // threads watching for the turn
  std::mutex mutex_;                  // sleepers_, and the sleepers' wait
  std::condition_variable free_;
  int sleepers_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_READER_RELAY_H
