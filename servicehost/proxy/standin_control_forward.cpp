// The development host's proxy (and the Windows builds' proxy for tests) also has the stand-in's
// control functions (lumapi_control.h) and the trace stand-in's control (lumtrace_control.h: the
// bridge's lines are written in the host), each answered in the host through a control call
// (channel/control_operations.h). So the test programs and the test natives, which link the service
// library by name, reach the service wherever it runs: a library that needs liblumapi binds to the
// proxy once the proxy is loaded. (The simulation's switches, which every proxy has, are in
// simulation_forward.cpp.)
//
// What only exists in one process is put together from both: the ledger counts the host's records as
// posted and the proxy's copies as handed back (by the bridge, which sees only copies); the host's own
// hand-backs are immediate and say nothing about the bridge. So a record the stand-in names by id is
// followed to the proxy's copy of it (each event frame names the host's record it copies): its
// address and its hand-backs are those of the copy the bridge saw, and damaged records are the host's
// and the proxy's copies whose guard bytes were overwritten. lumapi_ctl_post_message posts to the
// bridge's window from here, as a service posts to the window it was given. Which thread handed a
// record back stays unknown: the bridge's eFreeEventMemory never reaches the host's call log.
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel/control_operations.h"
#include "channel/frame.h"
#include "channel/message.h"
#include "host_connection.h"
#include "lumapi_control.h"
#include "lumtrace_control.h"

namespace {

using servicehost::ControlCode;
using servicehost::HostConnection;
using servicehost::MessageReader;
using servicehost::MessageWriter;
using servicehost::RecordCopies;

// One control call. `reply` is positioned after "available"; false when no host answered or the
// stand-in in the host has no such function.
bool Ask(ControlCode code, const MessageWriter& request, std::vector<uint8_t>* reply) {
  if (HostConnection::Get().Control(code, request.bytes(), reply) != 0) return false;
  MessageReader in(*reply);
  if (in.I32() == 0 || !in.ok()) return false;
  reply->erase(reply->begin(), reply->begin() + 4);
  return true;
}

bool Ask(ControlCode code, const MessageWriter& request) {
  std::vector<uint8_t> reply;
  return Ask(code, request, &reply);
}

int AskInt(ControlCode code, const MessageWriter& request, int otherwise) {
  std::vector<uint8_t> reply;
  if (!Ask(code, request, &reply)) return otherwise;
  MessageReader in(reply);
  const int value = in.I32();
  return in.ok() ? value : otherwise;
}

MessageWriter Named(const char* operation) {
  MessageWriter out;
  out.Text(operation != nullptr ? operation : "");
  return out;
}

// How long lumapi_ctl_record_address waits for the copy of a posted record to arrive; only bounds a hang.
constexpr int kArrivalMs = 20000;

// The address of posted record `id` in the host, 0 when there is none.
uint64_t HostRecord(int id) {
  MessageWriter request;
  request.I32(id);
  std::vector<uint8_t> reply;
  if (!Ask(servicehost::CONTROL_RECORD_ADDRESS, request, &reply)) return 0;
  MessageReader in(reply);
  const uint64_t address = in.U64();
  return in.ok() ? address : 0;
}

// The texts of the call log handed out, valid until the next reset, and the proxy's record counts at
// that reset: the ledger starts from there.
struct ForwardState {
  std::mutex mutex;
  std::deque<std::vector<uint16_t>> texts;
  lumapihost_record_counts base{};
};
ForwardState& State() {
  static ForwardState* state = new ForwardState();  // outlives every thread that may still ask
  return *state;
}

lumapi_ledger CombinedLedger() {
  lumapi_ledger ledger{};
  std::vector<uint8_t> reply;
  int host[5] = {0, 0, 0, 0, 0};
  if (Ask(servicehost::CONTROL_LEDGER, MessageWriter(), &reply)) {
    MessageReader in(reply);
    for (int& v : host) v = in.I32();
    if (!in.ok()) return ledger;
  }
  const lumapihost_record_counts now = HostConnection::Get().Records();
  lumapihost_record_counts base;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    base = State().base;
  }
  const int dropped = now.dropped - base.dropped;
  ledger.posted = host[0] - dropped;
  ledger.freed_once = now.freed - base.freed;
  ledger.never_freed = ledger.posted - ledger.freed_once;
  ledger.freed_more = host[3];
  ledger.unknown_frees = host[4] + (now.unknown_frees - base.unknown_frees);
  return ledger;
}

}  // namespace

extern "C" {

void lumapi_ctl_reset(void) {
  Ask(servicehost::CONTROL_RESET, MessageWriter());
  HostConnection::Get().Copies().RememberOrigins();
  std::lock_guard<std::mutex> lock(State().mutex);
  State().texts.clear();
  State().base = HostConnection::Get().Records();
}

// The host crashes; this returns once its end is seen.
void lumapi_ctl_crash(void) { Ask(servicehost::CONTROL_CRASH, MessageWriter()); }

void lumapi_ctl_set_status(const char* operation, int status, int times) {
  MessageWriter out = Named(operation);
  out.I32(status);
  out.I32(times);
  Ask(servicehost::CONTROL_SET_STATUS, out);
}

void lumapi_ctl_push_status(const char* operation, int status, int times) {
  MessageWriter out = Named(operation);
  out.I32(status);
  out.I32(times);
  Ask(servicehost::CONTROL_PUSH_STATUS, out);
}

void lumapi_ctl_set_delay(const char* operation, int milliseconds) {
  MessageWriter out = Named(operation);
  out.I32(milliseconds);
  Ask(servicehost::CONTROL_SET_DELAY, out);
}

void lumapi_ctl_set_active_handle(int handle, int store) {
  MessageWriter out;
  out.I32(handle);
  out.I32(store);
  Ask(servicehost::CONTROL_SET_ACTIVE_HANDLE, out);
}

void lumapi_ctl_set_open_interface_handle(int handle) {
  MessageWriter out;
  out.I32(handle);
  Ask(servicehost::CONTROL_SET_OPEN_INTERFACE_HANDLE, out);
}

void lumapi_ctl_set_handle_list(const int* handles, int count, int reported_count) {
  MessageWriter out;
  const int n = handles == nullptr || count < 0 ? 0 : count;
  out.I32(n);
  for (int i = 0; i < n; ++i) out.I32(handles[i]);
  out.I32(reported_count);
  Ask(servicehost::CONTROL_SET_HANDLE_LIST, out);
}

void lumapi_ctl_set_statistics(const int32_t values[6], int store) {
  MessageWriter out;
  for (int i = 0; i < 6; ++i) out.I32(values != nullptr ? values[i] : 0);
  out.I32(store);
  Ask(servicehost::CONTROL_SET_STATISTICS, out);
}

void lumapi_ctl_set_names(int request, const uint16_t* text, int units) {
  MessageWriter out;
  out.I32(request);
  out.Units(text, text != nullptr ? units : -1);
  Ask(servicehost::CONTROL_SET_NAMES, out);
}

int lumapi_ctl_handle_count_given(void) { return AskInt(servicehost::CONTROL_HANDLE_COUNT_GIVEN, MessageWriter(), 0); }
int lumapi_ctl_call_count(void) { return AskInt(servicehost::CONTROL_CALL_COUNT, MessageWriter(), 0); }
int lumapi_ctl_count_calls(const char* operation) {
  return AskInt(servicehost::CONTROL_COUNT_CALLS, Named(operation), 0);
}
int lumapi_ctl_open_value(void) { return AskInt(servicehost::CONTROL_OPEN_VALUE, MessageWriter(), 0); }
int lumapi_ctl_damaged_records(void) {
  return AskInt(servicehost::CONTROL_DAMAGED_RECORDS, MessageWriter(), 0) + HostConnection::Get().Copies().Damaged();
}

int lumapi_ctl_get_call(int index, lumapi_call* out) {
  MessageWriter request;
  request.I32(index);
  std::vector<uint8_t> reply;
  if (out == nullptr || !Ask(servicehost::CONTROL_GET_CALL, request, &reply)) return 0;
  MessageReader in(reply);
  if (in.I32() == 0) return 0;
  lumapi_call call{};
  std::string operation;
  if (!in.Text(&operation, sizeof call.operation - 1)) return 0;
  memcpy(call.operation, operation.data(), operation.size());
  const int argc = in.I32();
  if (!in.ok() || argc < 0 || argc > LUMAPI_MAX_ARGS) return 0;
  call.argc = argc;
  std::lock_guard<std::mutex> lock(State().mutex);
  for (int i = 0; i < argc; ++i) {
    call.kind[i] = in.I32();
    call.value[i] = static_cast<int64_t>(in.U64());
    std::vector<uint16_t> units;
    bool isNull = false;
    if (!in.Units(&units, &isNull, 1u << 16)) return 0;
    if (call.kind[i] == LUMAPI_ARG_TEXT && call.value[i] != 0) {
      call.text_units[i] = static_cast<int>(units.size());
      units.push_back(0);
      State().texts.push_back(std::move(units));
      call.text[i] = State().texts.back().data();
    }
  }
  // The caller's thread was one of the host's: no thread of this process.
  call.thread_id = 0;
  *out = call;
  return 1;
}

void* lumapi_ctl_event_window(void) {
  std::vector<uint8_t> reply;
  if (!Ask(servicehost::CONTROL_EVENT_WINDOW, MessageWriter(), &reply)) return nullptr;
  MessageReader in(reply);
  const uint64_t window = in.U64();
  // The host's window, only as a token of "a window was given": it is no window of this process.
  return in.ok() ? reinterpret_cast<void*>(static_cast<uintptr_t>(window)) : nullptr;
}

int lumapi_ctl_post_event(uintptr_t wparam, const void* bytes, size_t size) {
  MessageWriter out;
  out.U64(wparam);
  out.Bytes(bytes, bytes != nullptr ? size : 0);
  return AskInt(servicehost::CONTROL_POST_EVENT, out, 0);
}

int lumapi_ctl_post_events(uintptr_t wparam, const void* bytes, size_t size, int count) {
  MessageWriter out;
  out.I32(count);
  out.U64(wparam);
  out.Bytes(bytes, bytes != nullptr ? size : 0);
  return AskInt(servicehost::CONTROL_POST_EVENTS, out, 0);
}

int lumapi_ctl_post_message(unsigned message, uintptr_t wparam, intptr_t lparam) {
  return HostConnection::Get().PostToWindow(message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam)) ? 1 : 0;
}

const void* lumapi_ctl_record_address(int record_id) {
  const uint64_t origin = HostRecord(record_id);
  RecordCopies::Copy copy;
  // The stand-in knows a record's address once it is posted; its copy is then on its way here.
  if (origin == 0 || !HostConnection::Get().Copies().CopyOf(origin, kArrivalMs, &copy) || copy.dropped) {
    return nullptr;
  }
  return copy.address;
}

int lumapi_ctl_freed_count(int record_id) {
  const uint64_t origin = HostRecord(record_id);
  if (origin == 0) {  // no posted record of that id: the stand-in's own answer (-1)
    MessageWriter out;
    out.I32(record_id);
    return AskInt(servicehost::CONTROL_FREED_COUNT, out, -1);
  }
  RecordCopies::Copy copy;
  if (!HostConnection::Get().Copies().CopyOf(origin, 0, &copy)) return 0;  // not here yet
  return copy.dropped ? -1 : copy.freed;
}

void lumapi_ctl_ledger(lumapi_ledger* out) {
  if (out != nullptr) *out = CombinedLedger();
}

int lumapi_ctl_wait_all_freed(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  // First the host's own hand-backs (its pump frees each record once it is on its way), then the
  // bridge's of the proxy's copies.
  MessageWriter request;
  request.I32(timeout_ms);
  if (AskInt(servicehost::CONTROL_WAIT_ALL_FREED, request, 0) == 0) return 0;
  for (;;) {
    if (CombinedLedger().never_freed <= 0) return 1;
    if (std::chrono::steady_clock::now() >= deadline) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void lumapi_ctl_session_ledger(lumapi_session_ledger* out) {
  if (out == nullptr) return;
  *out = lumapi_session_ledger{};
  std::vector<uint8_t> reply;
  if (!Ask(servicehost::CONTROL_SESSION_LEDGER, MessageWriter(), &reply)) return;
  MessageReader in(reply);
  int values[8];
  for (int& v : values) v = in.I32();
  if (!in.ok()) return;
  *out = lumapi_session_ledger{values[0], values[1], values[2], values[3],
                               values[4], values[5], values[6], values[7]};
}

void lumtrace_ctl_set_level(int level) {
  MessageWriter out;
  out.I32(level);
  Ask(servicehost::CONTROL_TRACE_SET_LEVEL, out);
}

int lumtrace_ctl_level(void) { return AskInt(servicehost::CONTROL_TRACE_GET_LEVEL, MessageWriter(), 0); }

int lumtrace_ctl_line_count(void) { return AskInt(servicehost::CONTROL_TRACE_LINE_COUNT, MessageWriter(), 0); }

int lumtrace_ctl_get_line(int index, char* component, int component_capacity, char* text, int text_capacity) {
  MessageWriter out;
  out.I32(index);
  std::vector<uint8_t> reply;
  if (!Ask(servicehost::CONTROL_TRACE_GET_LINE, out, &reply)) return 0;
  MessageReader in(reply);
  std::string name, line;
  if (in.I32() != 1 || !in.Text(&name, servicehost::MAX_TRACE_COMPONENT_BYTES) ||
      !in.Text(&line, servicehost::MAX_TRACE_TEXT_BYTES)) {
    return 0;
  }
  const auto copy = [](const std::string& from, char* to, int capacity) {
    if (to == nullptr || capacity <= 0) return;
    const size_t n = from.size() < static_cast<size_t>(capacity) - 1 ? from.size() : static_cast<size_t>(capacity) - 1;
    memcpy(to, from.data(), n);
    to[n] = 0;
  };
  copy(name, component, component_capacity);
  copy(line, text, text_capacity);
  return 1;
}

void lumtrace_ctl_clear(void) { Ask(servicehost::CONTROL_TRACE_CLEAR, MessageWriter()); }

}  // extern "C"
