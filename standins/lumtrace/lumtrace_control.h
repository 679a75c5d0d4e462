// Control interface of the stand-in trace library, for tests. C linkage, C calling convention.
#ifndef LUMTRACE_CONTROL_H
#define LUMTRACE_CONTROL_H

#ifdef __cplusplus
extern "C" {
#endif

// The level that the exported `tracelevel` pointer points to (initially 0, or the environment variable
// LUMTRACE_LEVEL). Each line is also appended to the file LUMTRACE_LINE_LOG names, when set.
void lumtrace_ctl_set_level(int level);
int lumtrace_ctl_level(void);

// Lines written by `trace`: the component and the formatted text of each call, oldest first.
int lumtrace_ctl_line_count(void);
// Copies line `index` into the buffers (either may be null); returns 0 if out of range.
int lumtrace_ctl_get_line(int index, char* component, int component_capacity, char* text, int text_capacity);
void lumtrace_ctl_clear(void);

#ifdef __cplusplus
}
#endif

#endif  // LUMTRACE_CONTROL_H
