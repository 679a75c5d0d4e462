#include "lost_session.h"

#include <windows.h>

#include "../service/service_api.h"

bool ServiceLostSession() {
  // Resolved once: the service library stays loaded for the life of the process (the bridge imports it).
  static const SessionEndedFn ended = [] {
    HMODULE service = LoadLibraryA(SERVICE_LIBRARY_NAME);
    if (service == nullptr) return SessionEndedFn(nullptr);
    return reinterpret_cast<SessionEndedFn>(reinterpret_cast<void*>(GetProcAddress(service, SERVICE_SESSION_ENDED_NAME)));
  }();
  return ended != nullptr && ended() != 0;
}
