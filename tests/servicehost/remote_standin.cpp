#include "remote_standin.h"

#include "channel/control_operations.h"
#include "channel/message.h"
#include "service_host_control.h"

namespace remote_standin {

namespace {

using servicehost::MessageReader;
using servicehost::MessageWriter;

// One control call; false when no host answered or the library lacks the function.
bool Control(servicehost::ControlCode code, const MessageWriter& request, std::vector<uint8_t>* reply) {
  std::vector<uint8_t> buffer(1u << 16);
  const int n = lumapihost_control(code, request.bytes().data(), static_cast<int>(request.bytes().size()),
                                   buffer.data(), static_cast<int>(buffer.size()));
  if (n < 4 || static_cast<size_t>(n) > buffer.size()) return false;
  buffer.resize(static_cast<size_t>(n));
  MessageReader in(buffer);
  if (in.I32() != 1) return false;
  reply->assign(buffer.begin() + 4, buffer.end());
  return true;
}

bool Void(servicehost::ControlCode code, const MessageWriter& request) {
  std::vector<uint8_t> reply;
  return Control(code, request, &reply);
}

int IntReply(servicehost::ControlCode code, const MessageWriter& request) {
  std::vector<uint8_t> reply;
  if (!Control(code, request, &reply)) return -1;
  MessageReader in(reply);
  const int value = in.I32();
  return in.Done() ? value : -1;
}

}  // namespace

bool Reset() { return Void(servicehost::CONTROL_RESET, MessageWriter()); }

bool SetStatus(const std::string& operation, int status, int times) {
  MessageWriter w;
  w.Text(operation);
  w.I32(status);
  w.I32(times);
  return Void(servicehost::CONTROL_SET_STATUS, w);
}

bool SetDelay(const std::string& operation, int milliseconds) {
  MessageWriter w;
  w.Text(operation);
  w.I32(milliseconds);
  return Void(servicehost::CONTROL_SET_DELAY, w);
}

bool SetActiveHandle(int handle, int store) {
  MessageWriter w;
  w.I32(handle);
  w.I32(store);
  return Void(servicehost::CONTROL_SET_ACTIVE_HANDLE, w);
}

bool SetOpenInterfaceHandle(int handle) {
  MessageWriter w;
  w.I32(handle);
  return Void(servicehost::CONTROL_SET_OPEN_INTERFACE_HANDLE, w);
}

bool SetHandleList(const std::vector<int>& handles, int reported) {
  MessageWriter w;
  w.I32(static_cast<int32_t>(handles.size()));
  for (int h : handles) w.I32(h);
  w.I32(reported);
  return Void(servicehost::CONTROL_SET_HANDLE_LIST, w);
}

bool SetStatistics(const int32_t values[6], int store) {
  MessageWriter w;
  for (int i = 0; i < 6; ++i) w.I32(values[i]);
  w.I32(store);
  return Void(servicehost::CONTROL_SET_STATISTICS, w);
}

bool SetNames(int request, const std::u16string& units) {
  MessageWriter w;
  w.I32(request);
  w.Units(reinterpret_cast<const uint16_t*>(units.data()), static_cast<int32_t>(units.size()));
  return Void(servicehost::CONTROL_SET_NAMES, w);
}

int HandleCountGiven() { return IntReply(servicehost::CONTROL_HANDLE_COUNT_GIVEN, MessageWriter()); }
int CallCount() { return IntReply(servicehost::CONTROL_CALL_COUNT, MessageWriter()); }
int DamagedRecords() { return IntReply(servicehost::CONTROL_DAMAGED_RECORDS, MessageWriter()); }
int OpenValue() { return IntReply(servicehost::CONTROL_OPEN_VALUE, MessageWriter()); }

int CountCalls(const std::string& operation) {
  MessageWriter w;
  w.Text(operation);
  return IntReply(servicehost::CONTROL_COUNT_CALLS, w);
}

bool GetCall(int index, Call* call) {
  MessageWriter w;
  w.I32(index);
  std::vector<uint8_t> reply;
  if (!Control(servicehost::CONTROL_GET_CALL, w, &reply)) return false;
  MessageReader in(reply);
  if (in.I32() != 1) return false;
  call->arguments.clear();
  if (!in.Text(&call->operation, 64)) return false;
  const int argc = in.I32();
  for (int i = 0; i < argc && in.ok(); ++i) {
    Argument a;
    a.kind = in.I32();
    a.value = static_cast<int64_t>(in.U64());
    std::vector<uint16_t> units;
    bool isNull = true;
    in.Units(&units, &isNull, 1u << 16);
    a.hasText = !isNull;
    a.text.assign(units.begin(), units.end());
    call->arguments.push_back(a);
  }
  return in.Done();
}

std::vector<Call> Calls() {
  std::vector<Call> calls;
  for (int i = 0, n = CallCount(); i < n; ++i) {
    Call call;
    if (GetCall(i, &call)) calls.push_back(call);
  }
  return calls;
}

bool GetLedger(Ledger* ledger) {
  std::vector<uint8_t> reply;
  if (!Control(servicehost::CONTROL_LEDGER, MessageWriter(), &reply)) return false;
  MessageReader in(reply);
  ledger->posted = in.I32();
  ledger->freedOnce = in.I32();
  ledger->neverFreed = in.I32();
  ledger->freedMore = in.I32();
  ledger->unknownFrees = in.I32();
  return in.Done();
}

int WaitAllFreed(int milliseconds) {
  MessageWriter w;
  w.I32(milliseconds);
  return IntReply(servicehost::CONTROL_WAIT_ALL_FREED, w);
}

int PostEvent(uint64_t wparam, const std::vector<uint8_t>& record) {
  MessageWriter w;
  w.U64(wparam);
  w.Bytes(record.data(), record.size());
  return IntReply(servicehost::CONTROL_POST_EVENT, w);
}

int PostWindowMessage(unsigned message, uint64_t wparam, uint64_t lparam) {
  MessageWriter w;
  w.U32(message);
  w.U64(wparam);
  w.U64(lparam);
  return IntReply(servicehost::CONTROL_POST_MESSAGE, w);
}

bool SetTraceLevel(int level) {
  MessageWriter w;
  w.I32(level);
  return Void(servicehost::CONTROL_TRACE_SET_LEVEL, w);
}

bool ClearTrace() { return Void(servicehost::CONTROL_TRACE_CLEAR, MessageWriter()); }

bool TraceLines(std::vector<TraceLine>* lines) {
  lines->clear();
  const int count = IntReply(servicehost::CONTROL_TRACE_LINE_COUNT, MessageWriter());
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    MessageWriter w;
    w.I32(i);
    std::vector<uint8_t> reply;
    if (!Control(servicehost::CONTROL_TRACE_GET_LINE, w, &reply)) return false;
    MessageReader in(reply);
    TraceLine line;
    if (in.I32() != 1 || !in.Text(&line.component, 1u << 10) || !in.Text(&line.text, 1u << 17) || !in.Done()) return false;
    lines->push_back(line);
  }
  return true;
}

}  // namespace remote_standin
