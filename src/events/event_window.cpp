#include "event_window.h"

#include "../binding/exclusive_lock.h"
#include "../service/service_api.h"
#include "dispatch_event.h"

namespace {

// Registering and creating, and destroying and unregistering, are each one step, so an ending session
// cannot unregister the class between a new session's registration and its window.
SRWLOCK classLock = SRWLOCK_INIT;

}  // namespace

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
  const ExclusiveLock lock(classLock);
  // While an earlier session's window still exists its class is still registered; that failure is
  // expected and the window is made with that class, of this same loaded library.
  if (RegisterClassA(&windowClass) == 0) (void)GetLastError();
  return CreateWindowExA(0, EVENT_WINDOW_CLASS, EVENT_WINDOW_TITLE, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         instance, nullptr);
}

void DestroyEventWindow(HWND window, HINSTANCE instance) {
  const ExclusiveLock lock(classLock);
  if (window != nullptr) DestroyWindow(window);
  // Windows keeps a library's classes after the library is unloaded: a class left behind would make
  // the next copy loaded at the same address (another version, after a redeploy) create its window
  // with this copy's procedure. The last window of the class unregisters it; while another session's
  // window exists this fails, and that session's thread unregisters it.
  if (!UnregisterClassA(EVENT_WINDOW_CLASS, instance)) (void)GetLastError();
}
