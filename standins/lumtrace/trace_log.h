// The lines written through the trace library, kept in memory for tests to read.
#ifndef LUMTRACE_STANDIN_TRACE_LOG_H
#define LUMTRACE_STANDIN_TRACE_LOG_H

#include <mutex>
#include <string>
#include <vector>

namespace lumtrace_standin {

class TraceLog {
 public:
  void Append(const char* component, std::string text);
  int Count();
  // Copies line `index` into either buffer (each may be null), zero-terminated and cut to its capacity.
  bool Get(int index, char* component, int componentCapacity, char* text, int textCapacity);
  void Clear();

 private:
  struct Line {
    std::string component;
    std::string text;
  };
  std::mutex mutex_;
  std::vector<Line> lines_;
};

TraceLog& TheTraceLog();

}  // namespace lumtrace_standin

#endif  // LUMTRACE_STANDIN_TRACE_LOG_H
