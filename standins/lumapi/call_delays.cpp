#include "call_delays.h"

namespace lumapi_standin {

void CallDelays::Set(const std::string& operation, int milliseconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (milliseconds > 0) {
    delays_[operation] = milliseconds;
  } else {
    delays_.erase(operation);
  }
}

int CallDelays::Of(const char* operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = delays_.find(operation);
  return found == delays_.end() ? 0 : found->second;
}

void CallDelays::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  delays_.clear();
}

}  // namespace lumapi_standin
