// The relay's two exports. A line is formatted here, with the bridge's own arguments, and sent to the
// running host without waiting for an answer: it is written in the order of the stream, which keeps each
// thread's lines in their order; with no host running it is dropped at once.
#include "trace_relay.h"

#include <windows.h>

#include <stdarg.h>
#include <stdio.h>

#include <string>

#include "channel/frame.h"
#include "host_connection.h"

namespace servicehost {

namespace {

// The bridge reads it through the exported pointer, as it reads a trace library's level.
int relayedLevel = 0;

std::string Format(const char* format, va_list arguments) {
  if (format == nullptr) return std::string();
  char small[512];
  va_list measure;
  va_copy(measure, arguments);
  const int length = vsnprintf(small, sizeof small, format, measure);
  va_end(measure);
  if (length <= 0) return std::string();
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
  std::string text(static_cast<size_t>(length) + 1, '\0');
  vsnprintf(&text[0], text.size(), format, arguments);
  text.resize(static_cast<size_t>(length) < MAX_TRACE_TEXT_BYTES ? static_cast<size_t>(length) : MAX_TRACE_TEXT_BYTES);
  return text;
}

}  // namespace

void SetRelayedTraceLevel(int level) { __atomic_store_n(&relayedLevel, level, __ATOMIC_SEQ_CST); }

}  // namespace servicehost

extern "C" {

int* lumapij_tracelevel = &servicehost::relayedLevel;

BOOL lumapij_trace(const char* component, const char* format, va_list arguments) {
  try {
    std::string name = component != nullptr ? component : "";
    if (name.size() > servicehost::MAX_TRACE_COMPONENT_BYTES) name.resize(servicehost::MAX_TRACE_COMPONENT_BYTES);
    return servicehost::HostConnection::Get().Trace(name, servicehost::Format(format, arguments)) ? TRUE : FALSE;
  } catch (...) {
    return FALSE;  // no room to format: the line is lost, the caller is not
  }
}

}  // extern "C"
