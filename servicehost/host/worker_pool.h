// Threads that run the host's calls: a job goes to an idle thread, or to a new one when none is idle,
// so that a slow service call never holds back another caller's.
#ifndef SERVICEHOST_HOST_WORKER_POOL_H
#define SERVICEHOST_HOST_WORKER_POOL_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace servicehost {

class WorkerPool {
 public:
  void Run(std::function<void()> job);

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  int idle_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_HOST_WORKER_POOL_H
