// The service operations that hand values back through their out-parameters.
#include "service_api.h"
#include "standin.h"

using namespace lumapi_standin;

extern "C" {

int WINAPI eGetActiveInterface(int* handle) {
  const int status = LogCall("eGetActiveInterface", {PointerArg(handle)});
  TheStandin().results.WriteActiveHandle(handle);
  return status;
}

int WINAPI eGetAllInterfaceHandles(int* count, int* handles) {
  const int status = LogCall("eGetAllInterfaceHandles", {PointerArg(count), PointerArg(handles)});
  StoredResults& results = TheStandin().results;
  results.NoteHandleCountGiven(count);
  if (status == STATUS_SUCCESS) results.WriteHandleList(count, handles);
  return status;
}

int WINAPI eGetStatistics(int handle, StatisticsRecord* record) {
  const int status = LogCall("eGetStatistics", {IntArg(handle), PointerArg(record)});
  TheStandin().results.WriteStatistics(record);
  return status;
}

int WINAPI eOpenInterface(const WCHAR* first, const WCHAR* second, int* handle) {
  const int status = LogCall("eOpenInterface", {TextArg(first), TextArg(second), PointerArg(handle)});
  if (status == STATUS_SUCCESS) TheStandin().results.WriteOpenInterfaceHandle(handle);
  return status;
}

int WINAPI eGetConnectionNames(WCHAR* buffer, int capacity) {
  const int status = LogCall("eGetConnectionNames", {PointerArg(buffer), IntArg(capacity)});
  TheStandin().results.WriteNames(buffer, capacity, status);
  return status;
}

int WINAPI eGetInterfaceNames(const WCHAR* first, WCHAR* buffer, int capacity) {
  const int status =
      LogCall("eGetInterfaceNames", {TextArg(first), PointerArg(buffer), IntArg(capacity)});
  TheStandin().results.WriteNames(buffer, capacity, status);
  return status;
}

}  // extern "C"
