#include "worker_pool.h"

#include <thread>

namespace servicehost {

void WorkerPool::Run(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  // Each queued job has an idle thread of its own, or gets a new one. The threads live as long as the
  // host: it ends the process, never the pool.
  if (idle_ >= static_cast<int>(jobs_.size())) {
    wake_.notify_one();
    return;
  }
  lock.unlock();
  std::thread([this] { Work(); }).detach();
}

void WorkerPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (jobs_.empty()) {
      ++idle_;
      wake_.wait(lock);
      --idle_;
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace servicehost
