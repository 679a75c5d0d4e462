// Pieces shared by the Win32 layer's tests; the same code runs on the host and under Wine.
#pragma once

#include <process.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace win32emu_test {

// WCHAR is char16_t on the host and wchar_t on Windows; both are 16-bit units.
using WideString = std::basic_string<WCHAR>;
inline WideString Wide(std::u16string_view units) { return WideString(units.begin(), units.end()); }

// Closes a kernel handle when it goes out of scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle = nullptr) : handle_(handle) {}
  ~ScopedHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE get() const { return handle_; }
  // Gives up ownership, for tests that close the handle themselves.
  HANDLE release() { return std::exchange(handle_, nullptr); }

 private:
  HANDLE handle_;
};

// A thread started with _beginthreadex that runs `body`; its result is the thread's exit code. The
// destructor waits for the thread.
class WinThread {
 public:
  explicit WinThread(std::function<unsigned()> body) : body_(std::move(body)) {
    unsigned id = 0;
    handle_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &WinThread::Run, this, 0, &id));
    id_ = id;
  }
  ~WinThread() {
    if (handle_ != nullptr) {
      WaitForSingleObject(handle_, INFINITE);
      CloseHandle(handle_);
    }
  }
  WinThread(const WinThread&) = delete;
  WinThread& operator=(const WinThread&) = delete;

  HANDLE handle() const { return handle_; }
  DWORD id() const { return id_; }

 private:
  static unsigned WINAPI Run(void* self) { return static_cast<WinThread*>(self)->body_(); }

  std::function<unsigned()> body_;
  HANDLE handle_ = nullptr;
  DWORD id_ = 0;
};

// An export found by GetProcAddress as the function or data pointer it is; passing through the generic
// function type keeps the compiler from warning about the cast, on either target.
template <typename T>
T ExportAs(FARPROC exported) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)(void)>(exported));
}

// A window handle that names no window on either target (Wine reads the low word as a table index).
inline HWND NoSuchWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0000)); }

// Gives the calling thread its message queue, as any windowing call does on Windows.
inline void CreateMessageQueue() {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// An event that is closed with the scope.
inline HANDLE NewEvent(bool manualReset, bool signalled) {
  return CreateEventA(nullptr, manualReset ? TRUE : FALSE, signalled ? TRUE : FALSE, nullptr);
}

}  // namespace win32emu_test
