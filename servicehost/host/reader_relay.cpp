#include "reader_relay.h"

#include <thread>

namespace servicehost {

void ReaderRelay::Run(Read read) {
  read_ = std::move(read);
  Turn();
}

void ReaderRelay::Turn() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++idle_;
      free_.wait(lock, [this] { return !reading_; });
      --idle_;
      reading_ = true;
    }
    Job job = read_();
    bool spawn;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reading_ = false;
      spawn = idle_ == 0;
    }
    // The threads live as long as the host, which ends the process, never the relay.
    if (spawn) {
      std::thread([this] { Turn(); }).detach();
    } else {
      free_.notify_one();
    }
    if (job) job();
  }
}

}  // namespace servicehost
