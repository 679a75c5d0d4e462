// The 13 entries of the trace library (12 functions here, `tracelevel` in trace_level.cpp).
#include <stdio.h>

#include <atomic>
#include <string>
#include <type_traits>

#include "lumtrace_entries.h"
#include "trace_log.h"

using lumtrace_standin::TheTraceLog;

namespace {

std::atomic<bool> buffering{false};
std::atomic<int> fileSize{1048576};

std::string Format(const char* format, va_list args) {
  if (format == nullptr) return std::string();
  va_list measure;
  va_copy(measure, args);
  const int length = vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  vsnprintf(&text[0], text.size(), format, args);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

extern "C" {

int start(void) { return 1; }
int stop(void) { return 1; }
int flush(void) { return 1; }

int isBufferingOn(void) { return buffering ? 1 : 0; }
void setBufferingOn(void) { buffering = true; }
void setBufferingOff(void) { buffering = false; }

int logerrormsg(const char* component, const char* message) {
  TheTraceLog().Append(component, std::string("ERROR: ") + (message != nullptr ? message : ""));
  return 1;
}

int formatmsg(char* buffer, int capacity, const char* format, va_list args) {
  if (format == nullptr) return 0;
  return vsnprintf(capacity > 0 ? buffer : nullptr, capacity > 0 ? static_cast<size_t>(capacity) : 0, format,
                   args);
}

int trace(const char* component, const char* format, va_list args) {
  TheTraceLog().Append(component, Format(format, args));
  return 1;
}

int traceHex(const char* component, const void* bytes, int size) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  const unsigned char* data = static_cast<const unsigned char*>(bytes);
  for (int i = 0; data != nullptr && i < size; ++i) {
    if (i > 0) text += ' ';
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0x0F];
  }
  TheTraceLog().Append(component, std::move(text));
  return 1;
}

void setfilesize(int bytes) { fileSize = bytes; }
int getfilesize(void) { return fileSize; }

}  // extern "C"

// The definitions must keep the signatures that callers cast the resolved addresses to.
static_assert(std::is_same<decltype(&start), lumtrace_start_fn>::value, "start");
static_assert(std::is_same<decltype(&stop), lumtrace_stop_fn>::value, "stop");
static_assert(std::is_same<decltype(&flush), lumtrace_flush_fn>::value, "flush");
static_assert(std::is_same<decltype(&isBufferingOn), lumtrace_is_buffering_on_fn>::value, "isBufferingOn");
static_assert(std::is_same<decltype(&setBufferingOn), lumtrace_set_buffering_fn>::value, "setBufferingOn");
static_assert(std::is_same<decltype(&setBufferingOff), lumtrace_set_buffering_fn>::value, "setBufferingOff");
static_assert(std::is_same<decltype(&logerrormsg), lumtrace_logerrormsg_fn>::value, "logerrormsg");
static_assert(std::is_same<decltype(&formatmsg), lumtrace_formatmsg_fn>::value, "formatmsg");
static_assert(std::is_same<decltype(&trace), lumtrace_trace_fn>::value, "trace");
static_assert(std::is_same<decltype(&traceHex), lumtrace_tracehex_fn>::value, "traceHex");
static_assert(std::is_same<decltype(&setfilesize), lumtrace_setfilesize_fn>::value, "setfilesize");
static_assert(std::is_same<decltype(&getfilesize), lumtrace_getfilesize_fn>::value, "getfilesize");
