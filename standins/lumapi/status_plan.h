// The statuses that the stand-in's operations return, as tests planned them.
#ifndef LUMAPI_STANDIN_STATUS_PLAN_H
#define LUMAPI_STANDIN_STATUS_PLAN_H

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace lumapi_standin {

class StatusPlan {
 public:
  // Replaces everything planned for `operation` with `status` for `times` calls (negative: every call).
  void Set(const std::string& operation, int status, int times);
  // Queues `status` for `times` calls behind what is planned already.
  void Push(const std::string& operation, int status, int times);
  // The status of the next call of `operation`, consuming one use of the plan; 0 when nothing is planned.
  int Next(const char* operation);
  void Reset();

 private:
  struct Step {
    int status;
    int times;  // negative: for ever
  };
  std::mutex mutex_;
  std::map<std::string, std::deque<Step>, std::less<>> steps_;  // looked up without a copy of the name
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_STATUS_PLAN_H
