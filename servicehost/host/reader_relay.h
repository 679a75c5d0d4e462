// The host's threads take turns at reading the channel: the thread that has read a frame hands the
// reading on to an idle thread (or to a new one when none is idle) and then runs the frame's job itself.
// A request thus reaches the service without waiting for a second thread to wake, and a slow service
// call never holds back another caller's, whose frame another thread reads. The idle threads sleep
// rather than watch for the turn: a watching thread took a core from the threads that carry the call
// (on two cores a request took twice as long, docs/benchmarks.md).
#ifndef SERVICEHOST_HOST_READER_RELAY_H
#define SERVICEHOST_HOST_READER_RELAY_H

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

  Read read_;
  std::mutex mutex_;
  std::condition_variable free_;
  bool reading_ = false;
  int idle_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_READER_RELAY_H
