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
  int OpenValue();

 private:
  std::mutex mutex_;
  HWND window_ = nullptr;
  int openValue_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_SESSION_H
