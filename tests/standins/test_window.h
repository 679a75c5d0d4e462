// A hidden window owned by the thread that creates it, to receive what the stand-in posts.
#ifndef STANDINS_TEST_TEST_WINDOW_H
#define STANDINS_TEST_TEST_WINDOW_H

#include <windows.h>

class TestWindow {
 public:
  TestWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);  // fails harmlessly once the class exists
    handle_ = CreateWindowExA(0, kClassName, "standin test", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
  }
  ~TestWindow() {
    if (handle_ != nullptr) DestroyWindow(handle_);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  HWND handle() const { return handle_; }

 private:
  static constexpr const char* kClassName = "StandinTestWindow";
  HWND handle_ = nullptr;
};

#endif  // STANDINS_TEST_TEST_WINDOW_H
