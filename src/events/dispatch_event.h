// Turns one event message into at most one Java callback on the event thread.
#ifndef LUMAPIJ_DISPATCH_EVENT_H
#define LUMAPIJ_DISPATCH_EVENT_H

#include <windows.h>

// Checks that the session can deliver, traces the message, runs the case of the record's type, and
// then hands the record back to the service exactly once and clears any pending Java exception. A
// refused event only has its record handed back.
void DispatchEvent(DWORD message, const void* record);

#endif  // LUMAPIJ_DISPATCH_EVENT_H
