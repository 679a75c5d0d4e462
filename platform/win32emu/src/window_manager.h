// The windowing state that Windows keeps in user32: window classes, windows with their owner threads,
// and one message queue per thread. One instance serves the whole process, so every library that
// links this layer shares it, as they share user32.dll on Windows.
//
// Posting and taking a message are O(1): a deque per thread, found through hash maps by window handle
// and thread id. A thread blocked in GetMessageA waits on its queue's condition variable.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace win32emu {

class WindowManager {
 public:
  static WindowManager& Instance();

  // Gives the calling thread its queue if it has none yet (Windows does so at a thread's first
  // windowing call).
  void EnsureQueueOfCaller();

  ATOM RegisterClass(const WNDCLASSA& windowClass);
  // Creates the window for the calling thread and, as Windows does, lets its procedure see
  // WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE before returning (WM_NCCALCSIZE and the other
  // messages of a real frame are not sent). A procedure that answers WM_NCCREATE with FALSE or
  // WM_CREATE with -1 makes the creation fail.
  HWND CreateWindow(CREATESTRUCTA& creation);
  BOOL DestroyWindow(HWND window);
  bool IsWindow(HWND window);

  // The procedure of a window of the calling thread, or null with the last error set
  // (ERROR_INVALID_WINDOW_HANDLE, or `otherThreadError` for another thread's window).
  WNDPROC ProcedureForCaller(HWND window, DWORD otherThreadError);

  BOOL PostToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL GetMessage(MSG* message, HWND filter, UINT first, UINT last);
  BOOL PeekMessage(MSG* message, HWND filter, UINT first, UINT last, bool remove);

  // As on Windows, a class stays registered until UnregisterClass or the end of the process, also when
  // the module that registered it is unloaded: a library that may be unloaded unregisters its classes.
  BOOL UnregisterClass(LPCSTR name, HINSTANCE instance);

  // Called when a thread with an id ends: its windows are destroyed (no messages are sent to them)
  // and its queue is removed, so posting to either fails afterwards.
  void ThreadEnded(DWORD threadId);

 private:
  struct Queue {
    std::deque<MSG> messages;
    std::condition_variable arrived;
    std::unordered_set<HWND> windows;
  };
  struct Window {
    WNDPROC procedure;
    DWORD owner;
    ATOM classAtom;
    bool destroying = false;
  };
  struct WindowClass {
    WNDPROC procedure;
    ATOM atom;
  };
  // Class names compare case-insensitively; classes of different modules may share a name.
  using ClassKey = std::pair<std::string, HINSTANCE>;

  Queue& QueueOfCallerLocked(DWORD caller);
  void RemoveWindow(HWND window, DWORD owner);
  bool PostLocked(Queue& queue, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Null with ERROR_INVALID_WINDOW_HANDLE when `filter` names no window.
  bool FilterIsValidLocked(HWND filter);
  static bool Accepts(const MSG& message, HWND filter, UINT first, UINT last);
  static std::deque<MSG>::iterator FindFirst(std::deque<MSG>& messages, HWND filter, UINT first, UINT last);

  std::mutex mutex_;
  std::unordered_map<DWORD, std::unique_ptr<Queue>> queues_;
  std::unordered_map<HWND, Window> windows_;
  std::map<ClassKey, WindowClass> classes_;
  uintptr_t lastWindowValue_ = 0;
  ATOM lastAtom_ = 0xC000;
};

}  // namespace win32emu
