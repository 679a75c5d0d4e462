// Posting, taking and dispatching messages.
#include <windows.h>

#include <cstdio>

#include "tick_count.h"
#include "window_manager.h"

using win32emu::WindowManager;

namespace {

using TimerProcedure = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

}  // namespace

extern "C" BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return WindowManager::Instance().PostToWindow(hWnd, Msg, wParam, lParam);
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return WindowManager::Instance().PostToThread(idThread, Msg, wParam, lParam);
}

extern "C" BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return WindowManager::Instance().GetMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax);
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                    UINT wRemoveMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return WindowManager::Instance().PeekMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax,
                                               (wRemoveMsg & PM_REMOVE) != 0);
}

// No keyboard input reaches these windows, so there is never anything to translate.
extern "C" BOOL WINAPI TranslateMessage(const MSG*) {
  WindowManager::Instance().EnsureQueueOfCaller();
  return FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowManager::Instance().EnsureQueueOfCaller();
  // A timer message that carries a callback goes to the callback instead of the window procedure.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    reinterpret_cast<TimerProcedure>(lpMsg->lParam)(lpMsg->hwnd, lpMsg->message, lpMsg->wParam,
                                                      win32emu::TickCount());
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;  // a thread message has no procedure
  WNDPROC procedure = WindowManager::Instance().ProcedureForCaller(lpMsg->hwnd, ERROR_MESSAGE_SYNC_ONLY);
  if (procedure == nullptr) return 0;
  return procedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = WindowManager::Instance().ProcedureForCaller(hWnd, ERROR_CALL_NOT_IMPLEMENTED);
  if (procedure == nullptr) {
    if (GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) {
      // Windows would run the procedure on the owner thread and wait; nothing here needs that.
      std::fprintf(stderr, "win32emu: SendMessageA to a window of another thread is not emulated\n");
    }
    return 0;
  }
  return procedure(hWnd, Msg, wParam, lParam);
}
