#include "call_log.h"

#include <string.h>

namespace lumapi_standin {

namespace {

std::vector<uint16_t> CopyText(const WCHAR* text) {
  std::vector<uint16_t> copy;
  for (const WCHAR* unit = text; *unit != 0; ++unit) copy.push_back(static_cast<uint16_t>(*unit));
  copy.push_back(0);
  return copy;
}

}  // namespace

void CallLog::Record(const char* operation, std::initializer_list<Argument> arguments) {
  Entry entry;
  entry.operation = operation;
  entry.argc = static_cast<int>(arguments.size());
  entry.threadId = static_cast<uint32_t>(GetCurrentThreadId());
  int i = 0;
  for (const Argument& argument : arguments) {
    if (i == LUMAPI_MAX_ARGS) break;
    if (argument.kind == LUMAPI_ARG_TEXT && argument.text != nullptr) entry.texts[i] = CopyText(argument.text);
    entry.arguments[i] = {argument.kind, argument.value, nullptr};  // the caller's text is not ours to keep
    ++i;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(std::move(entry));
}

int CallLog::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(entries_.size());
}

int CallLog::CountOf(const char* operation) {
  std::lock_guard<std::mutex> lock(mutex_);
  int count = 0;
  for (const Entry& entry : entries_) count += strcmp(entry.operation, operation) == 0 ? 1 : 0;
  return count;
}

bool CallLog::Get(int index, lumapi_call* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size() || out == nullptr) return false;
  const Entry& entry = entries_[static_cast<size_t>(index)];
  memset(out, 0, sizeof *out);
  strncpy(out->operation, entry.operation, sizeof out->operation - 1);
  out->argc = entry.argc;
  for (int i = 0; i < out->argc && i < LUMAPI_MAX_ARGS; ++i) {
    out->kind[i] = entry.arguments[i].kind;
    out->value[i] = entry.arguments[i].value;
    if (!entry.texts[i].empty()) {
      out->text[i] = entry.texts[i].data();
      out->text_units[i] = static_cast<int>(entry.texts[i].size()) - 1;
    }
  }
  out->thread_id = entry.threadId;
  return true;
}

void CallLog::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

}  // namespace lumapi_standin
