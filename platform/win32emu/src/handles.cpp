// Operations on any handle: WaitForSingleObject and CloseHandle.
#include <windows.h>

#include "kernel_objects.h"

using win32emu::HandleTable;
using win32emu::Waitable;

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  auto object = HandleTable::Instance().FindAs<Waitable>(hHandle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(dwMilliseconds) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (!HandleTable::Instance().Close(hObject)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
