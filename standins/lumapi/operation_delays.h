// Pauses that tests put into the stand-in's operations, so that the moments between a caller's steps
// become wide enough to be hit on purpose.
#ifndef LUMAPI_STANDIN_OPERATION_DELAYS_H
#define LUMAPI_STANDIN_OPERATION_DELAYS_H

#include <map>
#include <mutex>
#include <string>

namespace lumapi_standin {

class OperationDelays {
 public:
  // Every later call of `operation` pauses `milliseconds` (0 or less: no pause).
  void Set(const std::string& operation, int milliseconds);
  // Pauses as long as is set for `operation`.
  void Pause(const char* operation);
  void Reset();

 private:
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> delays_;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_OPERATION_DELAYS_H
