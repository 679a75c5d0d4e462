// The service operations of the session: opening, closing and taking event records back.
#include "service_api.h"
#include "standin.h"

using namespace lumapi_standin;

extern "C" {

// A pause set for the operation (LogCall takes it) comes between the call, as the log shows it, and its
// effect, as a slow service would take its time to open or close.
int WINAPI eOpenApi(HWND eventWindow, int* openValue) {
  Standin& standin = TheStandin();
  standin.sessions.Enter();
  const int status = LogCall("eOpenApi", {PointerArg(eventWindow), PointerArg(openValue)});
  standin.session.Open(eventWindow, openValue);
  if (status == 0) {
    standin.sessions.Opened();
  } else {
    standin.sessions.Refused();
  }
  standin.sessions.Leave();
  return status;
}

int WINAPI eCloseApi(void) {
  Standin& standin = TheStandin();
  standin.sessions.Enter();
  const int status = LogCall("eCloseApi", {});
  standin.session.Close();
  standin.sessions.Closed();
  standin.sessions.Leave();
  return status;
}

int WINAPI eFreeEventMemory(void* record) {
  const int status = LogCall("eFreeEventMemory", {PointerArg(record)});
  TheStandin().records.HandBack(record);
  return status;
}

}  // extern "C"
