// One loaded copy of the stand-in trace library, seen through its control entries. The test programs
// here do not link the trace library: which copy the bridge loaded is the question, so the test finds
// that copy among the loaded modules and reads the lines written into it.
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_TRACE_LIBRARY_VIEW_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_TRACE_LIBRARY_VIEW_H

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace trace_config {

struct TraceLine {
  std::string component;
  std::string text;
  bool operator==(const TraceLine& other) const { return component == other.component && text == other.text; }
};
std::ostream& operator<<(std::ostream& os, const TraceLine& line);
void PrintTo(const TraceLine& line, std::ostream* os);

class TraceLibraryView {
 public:
  // `module` may be null: the view is then incomplete and every operation does nothing.
  explicit TraceLibraryView(HMODULE module);

  // Whether the module is there and has every control entry.
  bool complete() const;

  void SetLevel(int level) const;
  void Clear() const;
  std::vector<TraceLine> Lines() const;

 private:
  typedef void (*SetLevelFn)(int);
  typedef int (*CountFn)(void);
  typedef int (*GetLineFn)(int, char*, int, char*, int);
  typedef void (*ClearFn)(void);

  SetLevelFn setLevel_ = nullptr;
  CountFn count_ = nullptr;
  GetLineFn getLine_ = nullptr;
  ClearFn clear_ = nullptr;
};

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_TRACE_LIBRARY_VIEW_H
