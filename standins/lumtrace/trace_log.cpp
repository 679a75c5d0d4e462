#include "trace_log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace lumtrace_standin {

namespace {

void CopyCut(const std::string& from, char* to, int capacity) {
  if (to == nullptr || capacity <= 0) return;
  const size_t length = std::min(from.size(), static_cast<size_t>(capacity) - 1);
  memcpy(to, from.data(), length);
  to[length] = '\0';
}

}  // namespace

void TraceLog::Append(const char* component, std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({component != nullptr ? component : "", std::move(text)});
  // Also "component|text" a line in the file LUMTRACE_LINE_LOG names, for a test that reads the lines of
  // a process that has ended.
  const char* path = getenv("LUMTRACE_LINE_LOG");
  if (path == nullptr || *path == '\0') return;
  if (FILE* file = fopen(path, "a")) {
    fprintf(file, "%s|%s\n", lines_.back().component.c_str(), lines_.back().text.c_str());
    fclose(file);
  }
}

int TraceLog::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(lines_.size());
}

bool TraceLog::Get(int index, char* component, int componentCapacity, char* text, int textCapacity) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || static_cast<size_t>(index) >= lines_.size()) return false;
  const Line& line = lines_[static_cast<size_t>(index)];
  CopyCut(line.component, component, componentCapacity);
  CopyCut(line.text, text, textCapacity);
  return true;
}

void TraceLog::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.clear();
}

TraceLog& TheTraceLog() {
  static TraceLog log;
  return log;
}

}  // namespace lumtrace_standin
