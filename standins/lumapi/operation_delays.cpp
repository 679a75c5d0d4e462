#include "operation_delays.h"

#include <windows.h>

namespace lumapi_standin {

void OperationDelays::Set(const std::string& operation, int milliseconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (milliseconds > 0) {
    delays_[operation] = milliseconds;
  } else {
    delays_.erase(operation);
  }
}

void OperationDelays::Pause(const char* operation) {
  int milliseconds = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (delays_.empty()) return;
    const auto found = delays_.find(operation);
    if (found == delays_.end()) return;
    milliseconds = found->second;
  }
  Sleep(static_cast<DWORD>(milliseconds));  // not under the lock: pauses of other calls overlap
}

void OperationDelays::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  delays_.clear();
}

}  // namespace lumapi_standin
