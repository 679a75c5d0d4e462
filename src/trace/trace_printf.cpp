#include "trace_client.h"

bool TracePrintf(const TraceClient* client, const char* component, const char* format, ...) {
  // The gate is a few reads, so that while tracing is off nothing is formatted and nothing is called.
  if (client == nullptr || !client->enabled_ || client->module_ == nullptr || client->trace_ == nullptr ||
      client->tracelevel_ == nullptr) {
    return false;
  }
  const int* level = *client->tracelevel_;  // read anew each time: the library may change it
  // An atomic read (a plain load on x86): the library, or the relay's host, may change the level on
  // another thread at any time.
  if (level == nullptr || __atomic_load_n(level, __ATOMIC_RELAXED) != TRACE_LEVEL_ON) return false;

  va_list arguments;
  va_start(arguments, format);
  const BOOL written = client->trace_(component, format, arguments);
  va_end(arguments);
  return written != FALSE;
}
