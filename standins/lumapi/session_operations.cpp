// The service operations of the session: opening, closing and taking event records back.
#include "service_api.h"
#include "standin.h"

using namespace lumapi_standin;

extern "C" {

int WINAPI eOpenApi(HWND eventWindow, int* openValue) {
  const int status = LogCall("eOpenApi", {PointerArg(eventWindow), PointerArg(openValue)});
  TheStandin().session.Open(eventWindow, openValue);
  return status;
}

int WINAPI eCloseApi(void) {
  const int status = LogCall("eCloseApi", {});
  TheStandin().session.Close();
  return status;
}

int WINAPI eFreeEventMemory(void* record) {
  const int status = LogCall("eFreeEventMemory", {PointerArg(record)});
  TheStandin().records.HandBack(record);
  return status;
}

}  // extern "C"
