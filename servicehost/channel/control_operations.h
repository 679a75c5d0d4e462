// Control calls that cross the channel for tests: the stand-in service library's control interface
// (lumapi_ctl_* of standins/lumapi/lumapi_control.h), called in the host, where the stand-in runs. A
// real service library has none of these functions; the host then answers "not available". Each row
// is one control function; its payloads are made of the channel's values (message.h):
//
//   code                            request                                   reply (after i32 available)
//   RESET                           -                                          -
//   SET_STATUS, PUSH_STATUS         text operation, i32 status, i32 times      -
//   SET_DELAY                       text operation, i32 milliseconds           -
//   SET_ACTIVE_HANDLE               i32 handle, i32 store                      -
//   SET_OPEN_INTERFACE_HANDLE       i32 handle                                 -
//   SET_HANDLE_LIST                 i32 count, count x i32, i32 reported       -
//   SET_STATISTICS                  6 x i32, i32 store                         -
//   SET_NAMES                       i32 request, units text                    -
//   HANDLE_COUNT_GIVEN, CALL_COUNT, DAMAGED_RECORDS, OPEN_VALUE  -             i32
//   COUNT_CALLS                     text operation                             i32
//   GET_CALL                        i32 index                                  i32 found, text operation, i32 argc,
//                                                                              argc x (i32 kind, u64 value, units text)
//   LEDGER                          -                                          5 x i32 (posted, freed once, never,
//                                                                              more, unknown)
//   WAIT_ALL_FREED                  i32 milliseconds                           i32
//   POST_EVENT                      u64 wParam, bytes record                   i32 record id
//   POST_EVENTS                     i32 count, u64 wParam, bytes record        i32 records posted (the same
//                                                                              record `count` times, for
//                                                                              benchmarks)
//   FREED_COUNT                     i32 record id                              i32
//   EVENT_WINDOW                    -                                          u64 the host's window (0: none)
//   SIM_ON                          u64 seed, i32 has scenario, bytes          i32 accepted, i32 line,
//                                   scenario, i32 has source, text source      text message
//   SIM_ON_FILE                     u64 seed, text path                        as SIM_ON
//   SIM_OFF                         -                                          -
//   SIM_RUNNING                     -                                          i32
//   SESSION_LEDGER                  -                                          8 x i32 (lumapi_session_ledger's
//                                                                              fields in their order)
//   SIM_ON_FILE_AS                  u64 seed, text path, i32 has source,       as SIM_ON
//                                   text source
//   TRACE_SET_LEVEL                 i32 level                                  -
//   TRACE_LINE_COUNT, TRACE_GET_LEVEL  -                                       i32
//   TRACE_GET_LINE                  i32 index                                  i32 found, text component, text line
//   TRACE_CLEAR                     -                                          -
//   RECORD_ADDRESS                  i32 record id                              u64 the record's address in the
//                                                                              host (0: none), as its event
//                                                                              frame names it
//   POST_MESSAGE                    u32 message, u64 wParam, u64 lParam        i32 (lumapi_ctl_post_message:
//                                                                              a message to the host's
//                                                                              window, WM_QUIT among them)
//
// The TRACE_ rows are the trace stand-in's control interface (lumtrace_ctl_* of
// standins/lumtrace/lumtrace_control.h), answered by the trace library the host loaded.
//
// New rows (more of the stand-in's control) take the next codes.
#ifndef SERVICEHOST_CHANNEL_CONTROL_OPERATIONS_H
#define SERVICEHOST_CHANNEL_CONTROL_OPERATIONS_H

#include <stdint.h>

namespace servicehost {

#define SERVICEHOST_CONTROLS(CONTROL)                         \
  CONTROL(RESET, "lumapi_ctl_reset")                          \
  CONTROL(SET_STATUS, "lumapi_ctl_set_status")                \
  CONTROL(PUSH_STATUS, "lumapi_ctl_push_status")              \
  CONTROL(SET_DELAY, "lumapi_ctl_set_delay")                  \
  CONTROL(SET_ACTIVE_HANDLE, "lumapi_ctl_set_active_handle")  \
  CONTROL(SET_OPEN_INTERFACE_HANDLE, "lumapi_ctl_set_open_interface_handle") \
  CONTROL(SET_HANDLE_LIST, "lumapi_ctl_set_handle_list")      \
  CONTROL(SET_STATISTICS, "lumapi_ctl_set_statistics")        \
  CONTROL(SET_NAMES, "lumapi_ctl_set_names")                  \
  CONTROL(HANDLE_COUNT_GIVEN, "lumapi_ctl_handle_count_given") \
  CONTROL(CALL_COUNT, "lumapi_ctl_call_count")                \
  CONTROL(COUNT_CALLS, "lumapi_ctl_count_calls")              \
  CONTROL(GET_CALL, "lumapi_ctl_get_call")                    \
  CONTROL(LEDGER, "lumapi_ctl_ledger")                        \
  CONTROL(WAIT_ALL_FREED, "lumapi_ctl_wait_all_freed")        \
  CONTROL(DAMAGED_RECORDS, "lumapi_ctl_damaged_records")      \
  CONTROL(POST_EVENT, "lumapi_ctl_post_event")                \
  CONTROL(FREED_COUNT, "lumapi_ctl_freed_count")              \
  CONTROL(OPEN_VALUE, "lumapi_ctl_open_value")              \
  CONTROL(POST_EVENTS, "lumapi_ctl_post_event")             \
  CONTROL(EVENT_WINDOW, "lumapi_ctl_event_window")          \
  CONTROL(SIM_ON, "lumapi_sim_on")                          \
  CONTROL(SIM_ON_FILE, "lumapi_sim_on_file")                \
  CONTROL(SIM_OFF, "lumapi_sim_off")                        \
  CONTROL(SIM_RUNNING, "lumapi_sim_running")                \
  CONTROL(SESSION_LEDGER, "lumapi_ctl_session_ledger")      \
  CONTROL(SIM_ON_FILE_AS, "lumapi_sim_on_file_as")          \
  CONTROL(TRACE_SET_LEVEL, "lumtrace_ctl_set_level")        \
  CONTROL(TRACE_LINE_COUNT, "lumtrace_ctl_line_count")      \
  CONTROL(TRACE_GET_LINE, "lumtrace_ctl_get_line")          \
  CONTROL(TRACE_CLEAR, "lumtrace_ctl_clear")                \
  CONTROL(TRACE_GET_LEVEL, "lumtrace_ctl_level")            \
  CONTROL(RECORD_ADDRESS, "lumapi_ctl_record_address")     \
  CONTROL(POST_MESSAGE, "lumapi_ctl_post_message")

enum ControlCode : uint16_t {
  CONTROL_NONE = 0,
#define SERVICEHOST_CONTROL_CODE(name, function) CONTROL_##name,
  SERVICEHOST_CONTROLS(SERVICEHOST_CONTROL_CODE)
#undef SERVICEHOST_CONTROL_CODE
  CONTROL_END
};

// Answered by the host itself, with an empty reply, whatever library it loaded: one round trip
// (lumapihost_ping).
enum : uint16_t { CONTROL_PING = 0xFFFF };

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_CONTROL_OPERATIONS_H
