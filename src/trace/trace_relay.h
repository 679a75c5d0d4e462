// A service library may take the bridge's trace lines itself, so that the trace library is loaded where
// the service runs rather than in the bridge's process: the service host's proxy does, and its host
// writes them into the maker's trace library (which is 32-bit, like the service, and cannot be loaded
// into a 64-bit process). Such a library exports both entries, with the trace library's own types:
// `trace` formats and writes one line, `tracelevel` is the address of a pointer to the current level.
#ifndef LUMAPIJ_TRACE_RELAY_H
#define LUMAPIJ_TRACE_RELAY_H

#define LUMAPIJ_TRACE_RELAY_TRACE "lumapij_trace"
#define LUMAPIJ_TRACE_RELAY_LEVEL "lumapij_tracelevel"

#endif  // LUMAPIJ_TRACE_RELAY_H
