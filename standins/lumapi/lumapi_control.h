// Control interface of the stand-in service library, for tests (C++ tests and, through a small JNI class,
// Java tests). C linkage, C calling convention. Texts are UTF-16 units as uint16_t so that the same header
// serves both targets and JNI (jchar).
//
// Everything set here stays in force until lumapi_ctl_reset(). Until it is set, an out-parameter is left as
// it is, except that eGetAllInterfaceHandles lists no handles and reports a count of 0.
#ifndef LUMAPI_CONTROL_H
#define LUMAPI_CONTROL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Forget statuses, delays, stored data, the call log and the ledgers; release every record still held. The
// session (event window and open value) stays as the last eOpenApi or eCloseApi left it, and so does the
// session ledger's count of sessions open now.
void lumapi_ctl_reset(void);

// Every later call of `operation` (an export name) pauses `milliseconds` between being called (logged)
// and taking effect: eOpenApi takes the window after the pause, eCloseApi lets go of it after the pause,
// a request holds its caller in flight. 0 or less: no pause.
void lumapi_ctl_set_delay(const char* operation, int milliseconds);

// The sessions as the service saw them since the last reset. The service has one session: an eOpenApi
// accepted while one is open overlaps it, an eCloseApi without an open session closes nothing.
typedef struct lumapi_session_ledger {
  int opens;                   // eOpenApi calls that returned 0
  int refused_opens;           // eOpenApi calls that returned another status
  int closes;                  // eCloseApi calls that ended an open session
  int closes_without_session;  // eCloseApi calls while none was open
  int open_now;                // sessions open now (kept by a reset)
  int most_open_at_once;       // the largest open_now since the reset (open_now at the reset, at least)
  int overlapping_opens;       // opens accepted while another session was open
  int most_calls_at_once;      // the most eOpenApi/eCloseApi calls that ran at the same time
} lumapi_session_ledger;
void lumapi_ctl_session_ledger(lumapi_session_ledger* out);

// The status that `operation` (its export name, e.g. "eGetSignalQuality") returns: for the next `times`
// calls, then 0 again; for every call when `times` is negative. A later setting replaces an earlier one.
void lumapi_ctl_set_status(const char* operation, int status, int times);
// Like lumapi_ctl_set_status, but queued behind what is already set for `operation`, so that "35 once,
// then 0 once" is two pushes.
void lumapi_ctl_push_status(const char* operation, int status, int times);

// What the out-parameters receive.
void lumapi_ctl_set_active_handle(int handle, int store);  // store 0: eGetActiveInterface leaves the int as it is
void lumapi_ctl_set_open_interface_handle(int handle);     // stored by eOpenInterface when its status is 0
// eGetAllInterfaceHandles writes min(count, 32) entries of `handles` and reports `reported_count` in the
// count, which may exceed 32 or be negative.
void lumapi_ctl_set_handle_list(const int* handles, int count, int reported_count);
void lumapi_ctl_set_statistics(const int32_t values[6], int store);  // store 0: record left as it is
// Names text for the first (request 1) or second (request 2) names request of one native call; `units` may
// contain zero units. The stand-in copies min(units, capacity) units into the caller's buffer, whatever the
// status. A names call that follows a call returning 35 is the second request; every other one the first.
void lumapi_ctl_set_names(int request, const uint16_t* text, int units);
// The int that the count pointer of the last eGetAllInterfaceHandles pointed to on entry (0 if null).
int lumapi_ctl_handle_count_given(void);

// The call log. Each call of an operation is recorded with its arguments in order.
enum { LUMAPI_MAX_ARGS = 4 };
enum lumapi_arg_kind {
  LUMAPI_ARG_INT = 0,      // value: the int (handle, mode, capacity)
  LUMAPI_ARG_POINTER = 1,  // value: the address (0 when null)
  LUMAPI_ARG_TEXT = 2,     // value: the address (0 when null); text: a copy of the units, up to the first 0
};
typedef struct lumapi_call {
  char operation[40];
  int argc;
  int kind[LUMAPI_MAX_ARGS];
  int64_t value[LUMAPI_MAX_ARGS];
  const uint16_t* text[LUMAPI_MAX_ARGS];  // null unless kind is LUMAPI_ARG_TEXT and the pointer was not null
  int text_units[LUMAPI_MAX_ARGS];        // units before the terminator
  uint32_t thread_id;                     // GetCurrentThreadId() of the caller
} lumapi_call;

int lumapi_ctl_call_count(void);
// Copies call `index` (0 = oldest) into `out`; its texts stay valid until reset. Returns 0 if out of range.
int lumapi_ctl_get_call(int index, lumapi_call* out);
// Number of logged calls of `operation`.
int lumapi_ctl_count_calls(const char* operation);

// The session as the stand-in saw it.
void* lumapi_ctl_event_window(void);  // window handle given to the last eOpenApi; null if none or closed
int lumapi_ctl_open_value(void);      // the int that eOpenApi's pointer pointed to

// Events. Copies `size` bytes into a new record, records it in the ledger and posts EVENT_MESSAGE with
// `wparam` and the record's address to the event window. Callable from any thread. Returns the record's
// id (> 0); if the post fails the stand-in hands the record back to itself, marks it "not posted" and
// returns 0. A post and eCloseApi exclude each other, so nothing lands in the window once eCloseApi has
// returned.
int lumapi_ctl_post_event(uintptr_t wparam, const void* bytes, size_t size);
// Posts `count` records of the same bytes, one after the other as lumapi_ctl_post_event does, stopping at
// the first that is not posted; returns how many were (a burst, for benchmarks).
int lumapi_ctl_post_events(uintptr_t wparam, const void* bytes, size_t size, int count);
// Posts an arbitrary message to the event window (a null record, a foreign message). Returns nonzero on
// success.
int lumapi_ctl_post_message(unsigned message, uintptr_t wparam, intptr_t lparam);
// Address of a posted record (for tests that compare traced addresses), null if unknown.
const void* lumapi_ctl_record_address(int record_id);
// Crashes the process that loaded the stand-in, as a faulty service library would: a write to an address
// that nothing maps (an access violation on Windows, SIGSEGV on POSIX). Never returns (through the
// service host's proxy: returns once the host it crashed is gone).
void lumapi_ctl_crash(void);

// The ledger of records: how often each posted record was handed back with eFreeEventMemory; -1 for an id
// that names no posted record.
int lumapi_ctl_freed_count(int record_id);
typedef struct lumapi_ledger {
  int posted;         // records posted successfully
  int freed_once;     // handed back exactly once
  int never_freed;    // not handed back (yet)
  int freed_more;     // handed back twice or more
  int unknown_frees;  // eFreeEventMemory with an address that is no posted record (null included)
} lumapi_ledger;
void lumapi_ctl_ledger(lumapi_ledger* out);
// Waits until no posted record is outstanding, at most `timeout_ms`; returns 1 when none is.
int lumapi_ctl_wait_all_freed(int timeout_ms);
// Number of records whose guard bytes (just behind the bytes given) were overwritten since they were posted.
int lumapi_ctl_damaged_records(void);

#ifdef __cplusplus
}
#endif

#endif  // LUMAPI_CONTROL_H
