// The hidden window that receives the service's event messages on the event thread.
#ifndef LUMAPIJ_EVENT_WINDOW_H
#define LUMAPIJ_EVENT_WINDOW_H

#include <windows.h>

#define EVENT_WINDOW_CLASS "eWirelessAPIEventsWindowClass"
#define EVENT_WINDOW_TITLE "eWirelessAPIEventsWindowWnd"

// Registers the window class (a class still held by an earlier session's window serves as well) and
// creates the window, never shown, owned by the calling thread. Null if the window cannot be made.
HWND CreateEventWindow(HINSTANCE instance);

// Destroys the window (if any) of the calling thread and unregisters the class unless another
// session's window still uses it, so nothing of this library stays registered once its last session
// thread has ended.
void DestroyEventWindow(HWND window, HINSTANCE instance);

// The window procedure: EVENT_MESSAGE goes to DispatchEvent and is answered with 1, whatever the
// dispatch did; every other message goes to DefWindowProcA.
LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif  // LUMAPIJ_EVENT_WINDOW_H
