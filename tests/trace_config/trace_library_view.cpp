#include "trace_library_view.h"

namespace trace_config {

namespace {

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const TraceLine& line) {
  return os << line.component << ": " << line.text;
}

void PrintTo(const TraceLine& line, std::ostream* os) { *os << line; }

TraceLibraryView::TraceLibraryView(HMODULE module)
    : setLevel_(Entry<SetLevelFn>(module, "lumtrace_ctl_set_level")),
      count_(Entry<CountFn>(module, "lumtrace_ctl_line_count")),
      getLine_(Entry<GetLineFn>(module, "lumtrace_ctl_get_line")),
      clear_(Entry<ClearFn>(module, "lumtrace_ctl_clear")) {}

bool TraceLibraryView::complete() const {
  return setLevel_ != nullptr && count_ != nullptr && getLine_ != nullptr && clear_ != nullptr;
}

void TraceLibraryView::SetLevel(int level) const {
  if (setLevel_ != nullptr) setLevel_(level);
}

void TraceLibraryView::Clear() const {
  if (clear_ != nullptr) clear_();
}

std::vector<TraceLine> TraceLibraryView::Lines() const {
  std::vector<TraceLine> lines;
  if (count_ == nullptr || getLine_ == nullptr) return lines;
  for (int i = 0, count = count_(); i < count; ++i) {
    char component[64] = {};
    char text[512] = {};
    if (getLine_(i, component, sizeof component, text, sizeof text)) lines.push_back({component, text});
  }
  return lines;
}

}  // namespace trace_config
