#include "session.h"

namespace lumapi_standin {

void Session::Open(HWND window, const int* openValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  window_ = window;
  openValue_ = openValue != nullptr ? *openValue : 0;
}

void Session::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  window_ = nullptr;
}

HWND Session::Window() {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_;
}

bool Session::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_ != nullptr && PostMessageA(window_, message, wParam, lParam) != FALSE;
}

int Session::OpenValue() {
  std::lock_guard<std::mutex> lock(mutex_);
  return openValue_;
}

}  // namespace lumapi_standin
