// How the host's trace clients read the registry and load the trace library (trace/trace_client.h):
// the host runs on NT alone, so on Windows these are the wide calls, with texts in UTF-8.
#ifndef SERVICEHOST_PLATFORM_TRACE_LIBRARY_ACCESS_H
#define SERVICEHOST_PLATFORM_TRACE_LIBRARY_ACCESS_H

#include "trace/trace_client.h"

namespace servicehost {

const TraceLibraryAccess& HostTraceLibraryAccess();
// A second reference to the loaded library `module` (null: none), for a second client that frees it on
// its own.
HMODULE ShareTraceLibrary(HMODULE module);

}  // namespace servicehost

#endif  // SERVICEHOST_PLATFORM_TRACE_LIBRARY_ACCESS_H
