// Window classes and windows: RegisterClassA, UnregisterClassA, CreateWindowExA, DestroyWindow, IsWindow, DefWindowProcA.
#include <windows.h>

#include "window_manager.h"

using win32emu::WindowManager;

extern "C" ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
  if (lpWndClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return WindowManager::Instance().RegisterClass(*lpWndClass);
}

extern "C" BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
  return WindowManager::Instance().UnregisterClass(lpClassName, hInstance);
}

// Position, size, styles, title, parent and menu have no effect beyond what the creation messages
// carry: the windows here are never shown.
extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                                       int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam) {
  CREATESTRUCTA creation{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X,
                         static_cast<LONG>(dwStyle), lpWindowName, lpClassName, dwExStyle};
  return WindowManager::Instance().CreateWindow(creation);
}

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) { return WindowManager::Instance().DestroyWindow(hWnd); }

extern "C" BOOL WINAPI IsWindow(HWND hWnd) { return WindowManager::Instance().IsWindow(hWnd) ? TRUE : FALSE; }

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) {
  WindowManager::Instance().EnsureQueueOfCaller();
  // The default actions that matter for a hidden window: creation goes ahead, closing destroys it.
  if (Msg == WM_NCCREATE) return TRUE;
  if (Msg == WM_CLOSE) DestroyWindow(hWnd);
  return 0;
}
