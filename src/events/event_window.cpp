#include "event_window.h"

#include "../service/service_api.h"
#include "dispatch_event.h"

LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != EVENT_MESSAGE) return DefWindowProcA(window, message, wParam, lParam);
  DispatchEvent(static_cast<DWORD>(wParam), reinterpret_cast<const void*>(lParam));
  return 1;
}

HWND CreateEventWindow(HINSTANCE instance) {
  WNDCLASSA windowClass = {};
  windowClass.style = 0;
  windowClass.lpfnWndProc = EventWindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = EVENT_WINDOW_CLASS;
  // The class is never unregistered, so from the second session on it exists already; that failure is
  // expected and the window is made with the class registered first.
  if (RegisterClassA(&windowClass) == 0) (void)GetLastError();
  return CreateWindowExA(0, EVENT_WINDOW_CLASS, EVENT_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         instance, nullptr);
}
