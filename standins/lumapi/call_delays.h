// How long the stand-in's operations take, as tests planned it: a call of an operation with a delay
// sleeps that long after it was logged, so that a test can hold a request in flight.
#ifndef LUMAPI_STANDIN_CALL_DELAYS_H
#define LUMAPI_STANDIN_CALL_DELAYS_H

#include <map>
#include <mutex>
#include <string>

namespace lumapi_standin {

class CallDelays {
 public:
  void Set(const std::string& operation, int milliseconds);  // 0 or less: no delay
  int Of(const char* operation);                              // milliseconds, 0 when none is set
  void Reset();

 private:
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> delays_;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_CALL_DELAYS_H
