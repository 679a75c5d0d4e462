#include "trace_client.h"

bool TracePrintf(const TraceClient* client, const char* component, const char* format, ...) {
  // The gate is a few reads, so that while tracing is off nothing is formatted and nothing is called.
  if (client == nullptr || !client->enabled_ || client->module_ == nullptr || client->trace_ == nullptr ||
      client->tracelevel_ == nullptr) {
    return false;
  }
  const int* level = *client->tracelevel_;  // read anew each time: the library may change it
  if (level == nullptr || *level != TRACE_LEVEL_ON) return false;

  va_list arguments;
  va_start(arguments, format);
  const BOOL written = client->trace_(component, format, arguments);
  va_end(arguments);
  return written != FALSE;
}
