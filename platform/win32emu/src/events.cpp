// Event objects: CreateEventA, SetEvent, ResetEvent.
#include <windows.h>

#include <cstdio>

#include "kernel_objects.h"

using win32emu::EventObject;
using win32emu::HandleTable;

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                                      LPCSTR lpName) {
  if (lpName != nullptr && lpName[0] != '\0') {
    // Named events are shared between processes on Windows; nothing here needs them.
    std::fprintf(stderr, "win32emu: CreateEventA: named events are not emulated (\"%s\")\n", lpName);
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return HandleTable::Instance().Insert(
      std::make_shared<EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
  auto event = HandleTable::Instance().FindAs<EventObject>(hEvent);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->Set();
  return TRUE;
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
  auto event = HandleTable::Instance().FindAs<EventObject>(hEvent);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->Reset();
  return TRUE;
}
