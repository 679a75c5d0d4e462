#include "probe_log.h"

#include <stdio.h>
#include <stdlib.h>

namespace lumtrace_standin {

// Plain C stdio and no static objects: this runs inside the loader's notifications.
void AppendProbeLine(const char* line) {
  const char* path = getenv("LUMTRACE_PROBE_LOG");
  if (path == nullptr || *path == '\0') return;
  FILE* file = fopen(path, "a");
  if (file == nullptr) return;
  fputs(line, file);
  fputc('\n', file);
  fclose(file);
}

}  // namespace lumtrace_standin
