#include "standin_control.h"

#include <string.h>

#include <string>

#include "channel/control_operations.h"
#include "channel/frame.h"
#include "channel/message.h"
#include "lumapi_control.h"
#include "lumapi_simulation.h"
#include "platform/module_paths.h"

namespace servicehost {

namespace {

constexpr size_t kMaxName = 64;
constexpr size_t kMaxUnits = 1u << 16;
constexpr size_t kMaxRecord = 1u << 16;
constexpr size_t kMaxScenario = MAX_FRAME_PAYLOAD;
constexpr size_t kMaxPath = 1u << 16;
// The rows the trace library answers.
constexpr char kTraceControlPrefix[] = "lumtrace_ctl_";

// One control call: `function` is the library's function of the row's name.
typedef bool (*ControlAnswer)(void* function, MessageReader& in, MessageWriter& out);

template <typename Fn>
Fn As(void* function) {
  return reinterpret_cast<Fn>(function);
}

bool Reset(void* f, MessageReader&, MessageWriter&) {
  As<void (*)()>(f)();
  return true;
}
bool SetStatus(void* f, MessageReader& in, MessageWriter&) {
  std::string operation;
  if (!in.Text(&operation, kMaxName)) return false;
  const int status = in.I32(), times = in.I32();
  if (in.ok()) As<void (*)(const char*, int, int)>(f)(operation.c_str(), status, times);
  return in.ok();
}
bool SetDelay(void* f, MessageReader& in, MessageWriter&) {
  std::string operation;
  if (!in.Text(&operation, kMaxName)) return false;
  const int ms = in.I32();
  if (in.ok()) As<void (*)(const char*, int)>(f)(operation.c_str(), ms);
  return in.ok();
}
bool IntInt(void* f, MessageReader& in, MessageWriter&) {
  const int a = in.I32(), b = in.I32();
  if (in.ok()) As<void (*)(int, int)>(f)(a, b);
  return in.ok();
}
bool IntIn(void* f, MessageReader& in, MessageWriter&) {
  const int a = in.I32();
  if (in.ok()) As<void (*)(int)>(f)(a);
  return in.ok();
}
bool SetHandleList(void* f, MessageReader& in, MessageWriter&) {
  const int32_t count = in.I32();
  if (!in.ok() || count < 0 || count > 1024) return false;
  std::vector<int> handles(static_cast<size_t>(count) + 1);
  for (int32_t i = 0; i < count; ++i) handles[static_cast<size_t>(i)] = in.I32();
  const int reported = in.I32();
  if (in.ok()) As<void (*)(const int*, int, int)>(f)(handles.data(), count, reported);
  return in.ok();
}
bool SetStatistics(void* f, MessageReader& in, MessageWriter&) {
  int32_t values[6];
  for (int32_t& v : values) v = in.I32();
  const int store = in.I32();
  if (in.ok()) As<void (*)(const int32_t*, int)>(f)(values, store);
  return in.ok();
}
bool SetNames(void* f, MessageReader& in, MessageWriter&) {
  const int request = in.I32();
  std::vector<uint16_t> units;
  bool isNull = false;
  if (!in.Units(&units, &isNull, kMaxUnits)) return false;
  units.push_back(0);
  As<void (*)(int, const uint16_t*, int)>(f)(request, isNull ? nullptr : units.data(),
                                             static_cast<int>(units.size() - 1));
  return true;
}
bool IntOut(void* f, MessageReader&, MessageWriter& out) {
  out.I32(As<int (*)()>(f)());
  return true;
}
bool IntInIntOut(void* f, MessageReader& in, MessageWriter& out) {
  const int a = in.I32();
  if (in.ok()) out.I32(As<int (*)(int)>(f)(a));
  return in.ok();
}
bool CountCalls(void* f, MessageReader& in, MessageWriter& out) {
  std::string operation;
  if (!in.Text(&operation, kMaxName)) return false;
  out.I32(As<int (*)(const char*)>(f)(operation.c_str()));
  return true;
}
bool GetCall(void* f, MessageReader& in, MessageWriter& out) {
  const int index = in.I32();
  if (!in.ok()) return false;
  lumapi_call call{};
  const int found = As<int (*)(int, lumapi_call*)>(f)(index, &call);
  out.I32(found);
  if (!found) return true;
  call.operation[sizeof call.operation - 1] = 0;
  out.Text(call.operation);
  const int argc = call.argc < 0 ? 0 : call.argc > LUMAPI_MAX_ARGS ? LUMAPI_MAX_ARGS : call.argc;
  out.I32(argc);
  for (int i = 0; i < argc; ++i) {
    out.I32(call.kind[i]);
    out.U64(static_cast<uint64_t>(call.value[i]));
    out.Units(call.text[i], call.text[i] != nullptr ? call.text_units[i] : 0);
  }
  return true;
}
bool Ledger(void* f, MessageReader&, MessageWriter& out) {
  lumapi_ledger ledger{};
  As<void (*)(lumapi_ledger*)>(f)(&ledger);
  for (int v : {ledger.posted, ledger.freed_once, ledger.never_freed, ledger.freed_more, ledger.unknown_frees}) out.I32(v);
  return true;
}
bool SessionLedger(void* f, MessageReader&, MessageWriter& out) {
  lumapi_session_ledger ledger{};
  As<void (*)(lumapi_session_ledger*)>(f)(&ledger);
  for (int v : {ledger.opens, ledger.refused_opens, ledger.closes, ledger.closes_without_session, ledger.open_now,
                ledger.most_open_at_once, ledger.overlapping_opens, ledger.most_calls_at_once}) {
    out.I32(v);
  }
  return true;
}
bool PostEvent(void* f, MessageReader& in, MessageWriter& out) {
  const uint64_t wparam = in.U64();
  std::vector<uint8_t> bytes;
  if (!in.Bytes(&bytes, kMaxRecord)) return false;
  out.I32(As<int (*)(uintptr_t, const void*, size_t)>(f)(static_cast<uintptr_t>(wparam), bytes.data(), bytes.size()));
  return true;
}

bool PostMessageRow(void* f, MessageReader& in, MessageWriter& out) {
  const uint32_t message = in.U32();
  const uint64_t wparam = in.U64();
  const uint64_t lparam = in.U64();
  if (!in.ok()) return false;
  out.I32(As<int (*)(unsigned, uintptr_t, intptr_t)>(f)(message, static_cast<uintptr_t>(wparam),
                                                         static_cast<intptr_t>(lparam)));
  return true;
}

bool PostEvents(void* f, MessageReader& in, MessageWriter& out) {
  const int32_t count = in.I32();
  const uint64_t wparam = in.U64();
  std::vector<uint8_t> bytes;
  if (!in.Bytes(&bytes, kMaxRecord)) return false;
  int posted = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (As<int (*)(uintptr_t, const void*, size_t)>(f)(static_cast<uintptr_t>(wparam), bytes.data(), bytes.size()) > 0) {
      ++posted;
    }
  }
  out.I32(posted);
  return true;
}

bool RecordAddress(void* f, MessageReader& in, MessageWriter& out) {
  const int id = in.I32();
  if (in.ok()) out.U64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(As<const void* (*)(int)>(f)(id))));
  return in.ok();
}

bool EventWindow(void* f, MessageReader&, MessageWriter& out) {
  out.U64(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(As<void* (*)()>(f)())));
  return true;
}
void SimulationAnswer(int accepted, const lumapi_sim_error& error, MessageWriter& out) {
  out.I32(accepted);
  out.I32(error.line);
  out.Text(std::string(error.message, strnlen(error.message, sizeof error.message)));
}
bool SimulationOn(void* f, MessageReader& in, MessageWriter& out) {
  const uint64_t seed = in.U64();
  const bool hasScenario = in.I32() != 0;
  std::vector<uint8_t> scenario;
  std::string source;
  if (!in.Bytes(&scenario, kMaxScenario)) return false;
  const bool hasSource = in.I32() != 0;
  if (!in.Text(&source, kMaxPath)) return false;
  // One byte more than the text, so that an empty scenario is still a text and not the built-in one.
  std::vector<char> text(scenario.begin(), scenario.end());
  text.push_back(0);
  lumapi_sim_error error{};
  const int accepted = As<int (*)(uint64_t, const char*, size_t, const char*, lumapi_sim_error*)>(f)(
      seed, hasScenario ? text.data() : nullptr, hasScenario ? scenario.size() : 0,
      hasSource ? source.c_str() : nullptr, &error);
  SimulationAnswer(accepted, error, out);
  return true;
}
bool SimulationOnFile(void* f, MessageReader& in, MessageWriter& out) {
  const uint64_t seed = in.U64();
  std::string path;
  if (!in.Text(&path, kMaxPath)) return false;
  lumapi_sim_error error{};
  SimulationAnswer(As<int (*)(uint64_t, const char*, lumapi_sim_error*)>(f)(seed, path.c_str(), &error), error, out);
  return true;
}

bool SimulationOnFileAs(void* f, MessageReader& in, MessageWriter& out) {
  const uint64_t seed = in.U64();
  std::string path;
  if (!in.Text(&path, kMaxPath)) return false;
  const bool hasSource = in.I32() != 0;
  std::string source;
  if (!in.Text(&source, kMaxPath)) return false;
  lumapi_sim_error error{};
  SimulationAnswer(As<int (*)(uint64_t, const char*, const char*, lumapi_sim_error*)>(f)(
                       seed, path.c_str(), hasSource ? source.c_str() : nullptr, &error),
                   error, out);
  return true;
}

bool TraceGetLine(void* f, MessageReader& in, MessageWriter& out) {
  const int index = in.I32();
  if (!in.ok()) return false;
  std::string component(MAX_TRACE_COMPONENT_BYTES + 1, '\0'), text(MAX_TRACE_TEXT_BYTES + 1, '\0');
  const int found = As<int (*)(int, char*, int, char*, int)>(f)(index, &component[0], static_cast<int>(component.size()),
                                                                &text[0], static_cast<int>(text.size()));
  out.I32(found);
  if (!found) return true;
  out.Text(component.c_str());
  out.Text(text.c_str());
  return true;
}

// The answer of each row, by its name in control_operations.h.
ControlAnswer AnswerOf(ControlCode code) {
  switch (code) {
    case CONTROL_RESET: return Reset;
    case CONTROL_SET_STATUS:
    case CONTROL_PUSH_STATUS: return SetStatus;
    case CONTROL_SET_DELAY: return SetDelay;
    case CONTROL_SET_ACTIVE_HANDLE: return IntInt;
    case CONTROL_SET_OPEN_INTERFACE_HANDLE: return IntIn;
    case CONTROL_SET_HANDLE_LIST: return SetHandleList;
    case CONTROL_SET_STATISTICS: return SetStatistics;
    case CONTROL_SET_NAMES: return SetNames;
    case CONTROL_HANDLE_COUNT_GIVEN:
    case CONTROL_CALL_COUNT:
    case CONTROL_DAMAGED_RECORDS:
    case CONTROL_OPEN_VALUE: return IntOut;
    case CONTROL_COUNT_CALLS: return CountCalls;
    case CONTROL_GET_CALL: return GetCall;
    case CONTROL_LEDGER: return Ledger;
    case CONTROL_WAIT_ALL_FREED:
    case CONTROL_FREED_COUNT: return IntInIntOut;
    case CONTROL_POST_EVENT: return PostEvent;
    case CONTROL_EVENT_WINDOW: return EventWindow;
    case CONTROL_SIM_ON: return SimulationOn;
    case CONTROL_SIM_ON_FILE: return SimulationOnFile;
    case CONTROL_SIM_OFF: return Reset;
    case CONTROL_SIM_RUNNING: return IntOut;
    case CONTROL_POST_EVENTS: return PostEvents;
    case CONTROL_SESSION_LEDGER: return SessionLedger;
    case CONTROL_SIM_ON_FILE_AS: return SimulationOnFileAs;
    case CONTROL_TRACE_SET_LEVEL: return IntIn;
    case CONTROL_TRACE_LINE_COUNT:
    case CONTROL_TRACE_GET_LEVEL: return IntOut;
    case CONTROL_TRACE_GET_LINE: return TraceGetLine;
    case CONTROL_TRACE_CLEAR: return Reset;
    case CONTROL_RECORD_ADDRESS: return RecordAddress;
    case CONTROL_POST_MESSAGE: return PostMessageRow;
    case CONTROL_NONE:
    case CONTROL_END: break;
  }
  return nullptr;
}

const char* FunctionOf(uint16_t code) {
  static const char* const kNames[] = {
      nullptr,
#define SERVICEHOST_CONTROL_NAME(name, function) function,
      SERVICEHOST_CONTROLS(SERVICEHOST_CONTROL_NAME)
#undef SERVICEHOST_CONTROL_NAME
  };
  return code < CONTROL_END ? kNames[code] : nullptr;
}

}  // namespace

bool AnswerControl(void* library, void* traceLibrary, uint16_t code, const std::vector<uint8_t>& request,
                   std::vector<uint8_t>* reply) {
  const char* name = FunctionOf(code);
  const ControlAnswer answer = name != nullptr ? AnswerOf(static_cast<ControlCode>(code)) : nullptr;
  if (answer == nullptr) return false;
  MessageWriter out;
  const bool ofTrace = strncmp(name, kTraceControlPrefix, sizeof kTraceControlPrefix - 1) == 0;
  void* owner = ofTrace ? traceLibrary : library;
  void* function = owner != nullptr ? LibraryExport(owner, name) : nullptr;
  out.I32(function != nullptr);
  MessageReader in(request);
  if (function != nullptr && !answer(function, in, out)) return false;
  if (function != nullptr && !in.Done()) return false;
  *reply = std::move(out.bytes());
  return true;
}

}  // namespace servicehost
