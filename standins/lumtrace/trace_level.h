// The current trace level, which the exported pointer `tracelevel` points to.
#ifndef LUMTRACE_STANDIN_TRACE_LEVEL_H
#define LUMTRACE_STANDIN_TRACE_LEVEL_H

namespace lumtrace_standin {

int ReadLevel();
void WriteLevel(int level);

}  // namespace lumtrace_standin

#endif  // LUMTRACE_STANDIN_TRACE_LEVEL_H
