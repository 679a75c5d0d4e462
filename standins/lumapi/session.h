// The API session as the stand-in saw it: the event window and the value that eOpenApi received.
#ifndef LUMAPI_STANDIN_SESSION_H
#define LUMAPI_STANDIN_SESSION_H

#include <windows.h>

#include <mutex>

namespace lumapi_standin {

class Session {
 public:
  void Open(HWND window, const int* openValue);
  void Close();
  HWND Window();
  // Posts to the session's window under the lock that Close takes, so that nothing lands in the window
  // once eCloseApi has returned: a service posts nothing after its session is closed. False when there is
  // no window or the post failed.
  bool Post(UINT message, WPARAM wParam, LPARAM lParam);
  int OpenValue();

 private:
  std::mutex mutex_;
  HWND window_ = nullptr;
  int openValue_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_SESSION_H
