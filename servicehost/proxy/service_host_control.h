/* What the proxy of the service library tells about its service host, beyond the service's own
 * operations: for the bridge's side (tracing and logging the host's end with its exit code), for
 * configuration (where the host looks for the service library) and for tests. C linkage, the C calling
 * convention, exported by the proxy under these names. */
#ifndef SERVICEHOST_PROXY_SERVICE_HOST_CONTROL_H
#define SERVICEHOST_PROXY_SERVICE_HOST_CONTROL_H

#include <stddef.h>

/* An export that only the proxy has: how a library is told apart from the real service. */
#define LUMAPIHOST_STATE_EXPORT "lumapihost_state"
/* The environment variable the proxy reads, at each start of a host, for the folder of the service
 * library; unset or empty: the host looks where the platform would (docs/service-host.md). */
#define LUMAPIHOST_SERVICE_FOLDER_VARIABLE "LUMAPIJ_SERVICE_LIBRARY"

#ifdef __cplusplus
extern "C" {
#endif

enum lumapihost_states {
  LUMAPIHOST_NOT_STARTED = 0, /* no host yet, or the last one ended and eCloseApi let it go */
  LUMAPIHOST_RUNNING = 1,
  LUMAPIHOST_ENDED = 2 /* every call returns -9 until the bridge's eCloseApi */
};
int lumapihost_state(void);

/* The process id of the running host; 0 when none runs. */
unsigned long lumapihost_process_id(void);
/* The exit code of the last host that ended (128 + N for one ended by signal N on POSIX); -1 when no
 * host has ended or its code is not known yet. */
int lumapihost_exit_code(void);
/* Why the last host ended, as text ("the service library lumapi.dll was not found; places tried: ..."),
 * written with its terminator into `buffer` as far as `capacity` allows; returns its full length. */
int lumapihost_end_reason(char* buffer, int capacity);

/* Called once for each host that ends, on a thread of the proxy, after its exit code is known. */
typedef void (*lumapihost_ended_callback)(int exit_code, const char* reason, void* context);
void lumapihost_set_ended_callback(lumapihost_ended_callback callback, void* context);

/* The folder the next host loads the service library from (the only place it then tries), UTF-8; null
 * or empty: the environment variable above decides. Every path passed to or from the proxy is UTF-8. */
void lumapihost_set_service_folder(const char* folder);

/* The deadline of every wait on the host (its start and hello, each reply, each write), in
 * milliseconds; 0: none. Default LUMAPIHOST_DEFAULT_TIMEOUT_MS. Past it the proxy kills the host and the
 * call, as every later one, returns -9 (BRIDGE_STATUS_SERVICE_HOST_ENDED). */
#define LUMAPIHOST_DEFAULT_TIMEOUT_MS 20000u
void lumapihost_set_timeout(unsigned int milliseconds);

/* The UTF-8 path of the host program the proxy starts, written like lumapihost_end_reason's text;
 * returns its full length. */
int lumapihost_program(char* buffer, int capacity);

/* When the running host started, in milliseconds since the epoch; 0 when none runs. */
long long lumapihost_start_time(void);

/* One round trip to the host, starting one when none runs: 0 with the time it took in `microseconds`
 * (which may be null), or -9 (the host ended) or -10 (the host found no service library). */
int lumapihost_ping(long long* microseconds);

/* The proxy's own copies of event records: made, handed back by the bridge, still out, dropped by the
 * proxy itself (no window to post to, or not copied past the bound of 16 MiB of copies outstanding), and
 * eFreeEventMemory calls with an address that is none of them; of the dropped, those never copied (past
 * the bound), so that copied == freed + outstanding + dropped - not_copied. */
typedef struct lumapihost_record_counts {
  int copied;
  int freed;
  int outstanding;
  int dropped;
  int unknown_frees;
  int not_copied;
} lumapihost_record_counts;
void lumapihost_records(lumapihost_record_counts* out);

/* For tests: one control call (servicehost/channel/control_operations.h) answered in the host. Returns
 * the reply's length (written to `reply` as far as `capacity` allows), or -1 when no host runs. */
int lumapihost_control(int code, const void* request, int length, void* reply, int capacity);

#ifdef __cplusplus
}
#endif

#endif /* SERVICEHOST_PROXY_SERVICE_HOST_CONTROL_H */
