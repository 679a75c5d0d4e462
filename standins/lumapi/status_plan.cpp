#include "status_plan.h"

namespace lumapi_standin {

void StatusPlan::Set(const std::string& operation, int status, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& queue = steps_[operation];
  queue.clear();
  if (times != 0) queue.push_back({status, times});
}

void StatusPlan::Push(const std::string& operation, int status, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (times != 0) steps_[operation].push_back({status, times});
}

int StatusPlan::Next(const char* operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (steps_.empty()) return 0;
  auto found = steps_.find(operation);
  if (found == steps_.end() || found->second.empty()) return 0;
  Step& step = found->second.front();
  const int status = step.status;
  if (step.times > 0 && --step.times == 0) found->second.pop_front();
  return status;
}

void StatusPlan::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  steps_.clear();
}

}  // namespace lumapi_standin
