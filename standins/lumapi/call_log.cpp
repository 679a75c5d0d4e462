#include "call_log.h"

#include <string.h>

namespace lumapi_standin {

namespace {

// Texts may be passwords: each is copied into one block of its size, and wiped when the log is reset,
// so that a test can look for a password in the process's memory and find only what others left.
std::vector<uint16_t> CopyText(const WCHAR* text) {
  size_t units = 0;
  while (text[units] != 0) ++units;
  std::vector<uint16_t> copy;
  copy.reserve(units + 1);
  for (size_t i = 0; i < units; ++i) copy.push_back(static_cast<uint16_t>(text[i]));
  copy.push_back(0);
  return copy;
}

void Wipe(std::vector<uint16_t>* text) {
  volatile uint16_t* p = text->data();
  for (size_t i = 0; i < text->size(); ++i) p[i] = 0;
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
  for (Entry& entry : entries_) {
    for (std::vector<uint16_t>& text : entry.texts) Wipe(&text);
  }
  entries_.clear();
}

}  // namespace lumapi_standin
