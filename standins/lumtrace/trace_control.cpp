// The trace stand-in's control interface for tests (lumtrace_control.h).
#include "lumtrace_control.h"
#include "trace_level.h"
#include "trace_log.h"

using namespace lumtrace_standin;

extern "C" {

void lumtrace_ctl_set_level(int level) { WriteLevel(level); }
int lumtrace_ctl_level(void) { return ReadLevel(); }

int lumtrace_ctl_line_count(void) { return TheTraceLog().Count(); }

int lumtrace_ctl_get_line(int index, char* component, int component_capacity, char* text, int text_capacity) {
  return TheTraceLog().Get(index, component, component_capacity, text, text_capacity) ? 1 : 0;
}

void lumtrace_ctl_clear(void) { TheTraceLog().Clear(); }

}  // extern "C"
