// The entries of the stand-in trace library, as callers resolve them by name (C calling convention).
// The bridge uses only `trace` and `tracelevel`; the others are small and exist to be resolvable.
#ifndef LUMTRACE_ENTRIES_H
#define LUMTRACE_ENTRIES_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*lumtrace_start_fn)(void);                 // "start": 1
typedef int (*lumtrace_stop_fn)(void);                  // "stop": 1
typedef int (*lumtrace_flush_fn)(void);                 // "flush": 1
typedef int (*lumtrace_is_buffering_on_fn)(void);       // "isBufferingOn": 1 after setBufferingOn
typedef void (*lumtrace_set_buffering_fn)(void);        // "setBufferingOn", "setBufferingOff"
// "logerrormsg": logs the line "ERROR: <message>" under the component; 1.
typedef int (*lumtrace_logerrormsg_fn)(const char* component, const char* message);
// "formatmsg": vsnprintf into the caller's buffer; the length of the whole formatted text.
typedef int (*lumtrace_formatmsg_fn)(char* buffer, int capacity, const char* format, va_list args);
// "trace": logs the component and the formatted text; 1.
typedef int (*lumtrace_trace_fn)(const char* component, const char* format, va_list args);
// "traceHex": logs the bytes as upper-case hexadecimal pairs separated by spaces; 1.
typedef int (*lumtrace_tracehex_fn)(const char* component, const void* bytes, int size);
typedef void (*lumtrace_setfilesize_fn)(int bytes);     // "setfilesize"
typedef int (*lumtrace_getfilesize_fn)(void);           // "getfilesize": the last size set (initially 1048576)
// "tracelevel" is a data export of type int*: the address GetProcAddress returns is that of the pointer.

#ifdef __cplusplus
}
#endif

#endif  // LUMTRACE_ENTRIES_H
