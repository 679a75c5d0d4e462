// The proxy's exports about its host (service_host_control.h).
#include <string.h>

#include "host_connection.h"
#include "service_host_control.h"

using servicehost::HostConnection;

namespace {

// Writes `reason` with its terminator as far as `capacity` allows; its full length.
int CopyText(const std::string& reason, char* buffer, int capacity) {
  if (buffer != nullptr && capacity > 0) {
    const size_t n = reason.size() < static_cast<size_t>(capacity) - 1 ? reason.size() : static_cast<size_t>(capacity) - 1;
    memcpy(buffer, reason.data(), n);
    buffer[n] = 0;
  }
  return static_cast<int>(reason.size());
}

}  // namespace

extern "C" {

int lumapihost_state(void) { return HostConnection::Get().State(); }
unsigned long lumapihost_process_id(void) { return HostConnection::Get().ProcessId(); }
int lumapihost_exit_code(void) { return HostConnection::Get().ExitCode(); }

int lumapihost_end_reason(char* buffer, int capacity) { return CopyText(HostConnection::Get().EndReason(), buffer, capacity); }
int lumapihost_program(char* buffer, int capacity) { return CopyText(HostConnection::Program(), buffer, capacity); }
void lumapihost_set_timeout(unsigned int milliseconds) { HostConnection::Get().SetTimeout(milliseconds); }
long long lumapihost_start_time(void) { return HostConnection::Get().StartTime(); }
int lumapihost_ping(long long* microseconds) { return HostConnection::Get().Ping(microseconds); }

void lumapihost_set_ended_callback(lumapihost_ended_callback callback, void* context) {
  HostConnection::Get().SetEndedCallback(callback, context);
}

void lumapihost_set_service_folder(const char* folder) { HostConnection::Get().SetServiceFolder(folder); }

void lumapihost_records(lumapihost_record_counts* out) {
  if (out != nullptr) *out = HostConnection::Get().Records();
}

int lumapihost_control(int code, const void* request, int length, void* reply, int capacity) {
  if (code <= 0 || code > 0xFFFF || length < 0 || (request == nullptr && length != 0)) return -1;
  const uint8_t* in = static_cast<const uint8_t*>(request);
  std::vector<uint8_t> answer;
  if (HostConnection::Get().Control(static_cast<uint16_t>(code), std::vector<uint8_t>(in, in + length), &answer) != 0) {
    return -1;
  }
  if (reply != nullptr && capacity > 0) {
    memcpy(reply, answer.data(), answer.size() < static_cast<size_t>(capacity) ? answer.size() : static_cast<size_t>(capacity));
  }
  return static_cast<int>(answer.size());
}

// The bridge's question (service_api.h's SERVICE_SESSION_ENDED_NAME): has the host that held the open
// session ended?
int lumapij_session_ended(void) { return HostConnection::Get().SessionEnded() ? 1 : 0; }

}  // extern "C"
