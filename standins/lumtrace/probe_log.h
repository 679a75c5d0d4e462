// The probe variant's record of its own loads and unloads: one line per notification, appended to the
// file that the environment variable LUMTRACE_PROBE_LOG names (nothing when it is unset), so that a test
// can read it after the library is gone.
#ifndef LUMTRACE_STANDIN_PROBE_LOG_H
#define LUMTRACE_STANDIN_PROBE_LOG_H

namespace lumtrace_standin {

void AppendProbeLine(const char* line);

}  // namespace lumtrace_standin

#endif  // LUMTRACE_STANDIN_PROBE_LOG_H
