// The stand-in's control interface for tests (lumapi_control.h).
#include <stdio.h>

#include "lumapi_control.h"
#include "operation_names.h"
#include "service_api.h"
#include "standin.h"

using namespace lumapi_standin;

namespace {

bool KnownOperation(const char* operation) {
  if (IsServiceOperation(operation)) return true;
  // A plan for a name that no operation has would never be used: say so rather than let a test pass by it.
  fprintf(stderr, "lumapi stand-in: no operation is named \"%s\"\n", operation != nullptr ? operation : "(null)");
  return false;
}

}  // namespace

extern "C" {

void lumapi_ctl_reset(void) {
  Standin& standin = TheStandin();
  standin.statuses.Reset();
  standin.results.Reset();
  standin.calls.Reset();
  standin.records.Reset();
  standin.sessions.Reset();
  standin.delays.Reset();
}

void lumapi_ctl_set_delay(const char* operation, int milliseconds) {
  if (KnownOperation(operation)) TheStandin().delays.Set(operation, milliseconds);
}

void lumapi_ctl_session_ledger(lumapi_session_ledger* out) {
  if (out != nullptr) *out = TheStandin().sessions.Summary();
}

void lumapi_ctl_set_status(const char* operation, int status, int times) {
  if (KnownOperation(operation)) TheStandin().statuses.Set(operation, status, times);
}

void lumapi_ctl_push_status(const char* operation, int status, int times) {
  if (KnownOperation(operation)) TheStandin().statuses.Push(operation, status, times);
}

void lumapi_ctl_set_active_handle(int handle, int store) {
  TheStandin().results.SetActiveHandle(handle, store != 0);
}

void lumapi_ctl_set_open_interface_handle(int handle) { TheStandin().results.SetOpenInterfaceHandle(handle); }

void lumapi_ctl_set_handle_list(const int* handles, int count, int reported_count) {
  TheStandin().results.SetHandleList(handles, count, reported_count);
}

void lumapi_ctl_set_statistics(const int32_t values[6], int store) {
  TheStandin().results.SetStatistics(values, store != 0);
}

void lumapi_ctl_set_names(int request, const uint16_t* text, int units) {
  TheStandin().results.SetNames(request, text, units);
}

int lumapi_ctl_handle_count_given(void) { return TheStandin().results.HandleCountGiven(); }

int lumapi_ctl_call_count(void) { return TheStandin().calls.Count(); }

int lumapi_ctl_get_call(int index, lumapi_call* out) { return TheStandin().calls.Get(index, out) ? 1 : 0; }

int lumapi_ctl_count_calls(const char* operation) {
  return operation != nullptr ? TheStandin().calls.CountOf(operation) : 0;
}

void* lumapi_ctl_event_window(void) { return TheStandin().session.Window(); }

int lumapi_ctl_open_value(void) { return TheStandin().session.OpenValue(); }

int lumapi_ctl_post_event(uintptr_t wparam, const void* bytes, size_t size) {
  Standin& standin = TheStandin();
  if (standin.session.Window() == nullptr) return 0;
  return standin.records.PostCopy(bytes, size, [&](void* address) {
    return standin.session.Post(EVENT_MESSAGE, static_cast<WPARAM>(wparam), reinterpret_cast<LPARAM>(address));
  });
}

int lumapi_ctl_post_events(uintptr_t wparam, const void* bytes, size_t size, int count) {
  int posted = 0;
  for (int i = 0; i < count && lumapi_ctl_post_event(wparam, bytes, size) != 0; ++i) ++posted;
  return posted;
}

int lumapi_ctl_post_message(unsigned message, uintptr_t wparam, intptr_t lparam) {
  return TheStandin().session.Post(message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam)) ? 1 : 0;
}

const void* lumapi_ctl_record_address(int record_id) { return TheStandin().records.Address(record_id); }

void lumapi_ctl_crash(void) {
  // Not null, which a compiler may turn into a trap of its own: an address of the first page, which no
  // system maps.
  volatile uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
}

int lumapi_ctl_freed_count(int record_id) { return TheStandin().records.FreedCount(record_id); }

void lumapi_ctl_ledger(lumapi_ledger* out) {
  if (out != nullptr) *out = TheStandin().records.Summary();
}

int lumapi_ctl_damaged_records(void) { return TheStandin().records.DamagedCount(); }

int lumapi_ctl_wait_all_freed(int timeout_ms) { return TheStandin().records.WaitAllFreed(timeout_ms) ? 1 : 0; }

}  // extern "C"
