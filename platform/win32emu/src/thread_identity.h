// Emulated thread ids: every thread that asks gets a nonzero DWORD id that no other thread has had,
// whether it was started by _beginthreadex or not (a JVM's threads, std::thread). When a thread with
// an id ends, its windows and its message queue go away, as on Windows.
#pragma once

#include <windows.h>

namespace win32emu {

// The calling thread's id, assigned at its first call.
DWORD CurrentThreadId();

// An id for a thread that is about to be started; the new thread takes it with AdoptThreadId before
// anything else, so the creator can hand the id out at once.
DWORD ReserveThreadId();
void AdoptThreadId(DWORD id);

// Runs the end-of-thread work for the calling thread now (it runs anyway when the thread exits).
// Used where the thread's handle must not be signalled before its windows are gone.
void EndCurrentThread();

}  // namespace win32emu
