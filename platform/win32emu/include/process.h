/* The C runtime's thread start, as the Microsoft runtime provides it. */
#ifndef WIN32EMU_PROCESS_H
#define WIN32EMU_PROCESS_H

#include "windef.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned(WINAPI* _beginthreadex_proc_type)(void*);

/* Starts a thread at once; returns its handle (0 on failure) and writes its id to thrdaddr when
   that is not null. The start routine's return value becomes the thread's exit code. */
WIN32EMU_API uintptr_t _beginthreadex(void* security, unsigned stack_size,
                                      _beginthreadex_proc_type start_address, void* arglist,
                                      unsigned initflag, unsigned* thrdaddr);

#ifdef __cplusplus
}
#endif

#endif /* WIN32EMU_PROCESS_H */
