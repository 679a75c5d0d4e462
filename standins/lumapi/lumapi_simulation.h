// The simulated service of the stand-in: a small model of the wireless service that answers requests with
// events and posts notifications of its own over time. C linkage, C calling convention, for C++ tests and
// (through lumapisim, a small JNI library) Java programs. See docs/simulation.md.
//
// While the simulation is off the stand-in behaves as its control interface (lumapi_control.h) says and
// posts nothing by itself. Switched on, every eOpenApi that succeeds starts a fresh simulated session
// (same seed and scenario, same course of events) and the matching eCloseApi ends it; no event is posted
// after eCloseApi has returned. Statuses planned with lumapi_ctl_set_status still win: a request given a
// non-zero status is refused with it and the simulation does not see it.
//
// Until one of lumapi_sim_on, lumapi_sim_on_file or lumapi_sim_off is called, each eOpenApi reads the
// environment: LUMAPI_SIMULATION=on (or 1) switches on with the built-in scenario,
// LUMAPI_SIMULATION_SCENARIO=<file> with that scenario file, LUMAPI_SIMULATION_SEED=<n> sets the seed
// (default 1). A bad scenario or seed there makes eOpenApi fail with LUMAPI_SIM_STATUS_BAD_SCENARIO, and
// the reason is written to stderr.
#ifndef LUMAPI_SIMULATION_H
#define LUMAPI_SIMULATION_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Statuses with which the simulated service refuses a request.
enum lumapi_sim_status {
  LUMAPI_SIM_STATUS_NOT_LOGGED_ON = 10,   // eOpenInterface or eLogoff before a successful eLogon
  LUMAPI_SIM_STATUS_UNKNOWN_HANDLE = 11,  // the handle names no open interface
  LUMAPI_SIM_STATUS_UNKNOWN_NAME = 12,    // no such connection, interface or adapter
  LUMAPI_SIM_STATUS_SHUT_DOWN = 13,       // the service was shut down (eShutdown) in this session
  LUMAPI_SIM_STATUS_BAD_SCENARIO = 14,    // eOpenApi: the scenario or seed in the environment is unusable
  LUMAPI_SIM_STATUS_NO_SESSION = 15,      // a request while no session is open (before eOpenApi, after eCloseApi)
};

// Result values that the simulated service puts in the answering event (its second header value).
enum lumapi_sim_result {
  LUMAPI_SIM_RESULT_OK = 0,
  LUMAPI_SIM_RESULT_REFUSED = 1,  // logon without a user name, a wrong password
};

// Why a scenario was not accepted. `line` is the line of the scenario (1 is the first), 0 when the
// failure concerns no line (a file that cannot be read).
typedef struct lumapi_sim_error {
  int line;
  char message[512];  // "<source>:<line>: <what is wrong>", zero-terminated, UTF-8
} lumapi_sim_error;

// Switches the simulation on for every later eOpenApi, with `seed`, and the built-in scenario when
// `scenario` is null, else the scenario text of `length` bytes (UTF-8); `source` names it in messages
// (null: "scenario"). Returns 1; or 0 when the text is not a valid scenario, with the reason in `error`
// (if not null), and the simulation stays as it was.
int lumapi_sim_on(uint64_t seed, const char* scenario, size_t length, const char* source,
                  lumapi_sim_error* error);
// The same with the scenario read from the file at `path` (UTF-8). A file whose times are in order is
// read again, line by line, as each session replays it, so its size has no bound.
int lumapi_sim_on_file(uint64_t seed, const char* path, lumapi_sim_error* error);
// The same, with `source` naming the file in messages (null: the path).
int lumapi_sim_on_file_as(uint64_t seed, const char* path, const char* source, lumapi_sim_error* error);
// Switches the simulation off for every later eOpenApi, whatever the environment says. A simulated
// session that is running goes on until its eCloseApi.
void lumapi_sim_off(void);
// 1 while a simulated session runs (from its eOpenApi to its eCloseApi), else 0.
int lumapi_sim_running(void);

#ifdef __cplusplus
}
#endif

#endif  // LUMAPI_SIMULATION_H
