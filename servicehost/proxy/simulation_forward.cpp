// The simulation's switches (lumapi_simulation.h), answered in the host by the service library it
// loaded. Every proxy has them, the shipped one included: on 64-bit Windows the simulated service is the
// 32-bit stand-in, which only the host can load, and lumapij-simulation's natives, which take the
// switches from the service library the bridge is bound to, find them here. A host that runs a real
// service library (which has no simulation) answers "not available", and the switch says so.
#include <stdio.h>

#include <string>
#include <vector>

#include "channel/control_operations.h"
#include "channel/frame.h"
#include "channel/message.h"
#include "host_connection.h"
#include "lumapi_simulation.h"
#include "service/service_api.h"

namespace {

using servicehost::ControlCode;
using servicehost::HostConnection;
using servicehost::MessageReader;
using servicehost::MessageWriter;

enum class Answer { kAnswered, kNoHost, kTooLong, kNotAvailable };

// One control call; `reply` is positioned after "available" when answered. A switch (on, off) is
// remembered by the proxy for every later host.
Answer Ask(ControlCode code, const MessageWriter& request, std::vector<uint8_t>* reply, bool isSwitch) {
  HostConnection& connection = HostConnection::Get();
  const int status =
      isSwitch ? connection.Switch(code, request.bytes(), reply) : connection.Control(code, request.bytes(), reply);
  if (status == BRIDGE_STATUS_TEXT_TOO_LONG) return Answer::kTooLong;
  if (status != 0) return Answer::kNoHost;
  MessageReader in(*reply);
  const int available = in.I32();
  if (!in.ok()) return Answer::kNoHost;
  if (available == 0) return Answer::kNotAvailable;
  reply->erase(reply->begin(), reply->begin() + 4);
  return Answer::kAnswered;
}

void Report(lumapi_sim_error* error, int line, const std::string& message) {
  if (error == nullptr) return;
  error->line = line;
  snprintf(error->message, sizeof error->message, "%s", message.c_str());
}

int SimulationReply(ControlCode code, const MessageWriter& request, lumapi_sim_error* error) {
  std::vector<uint8_t> reply;
  switch (Ask(code, request, &reply, true)) {
    case Answer::kNoHost:
      Report(error, 0, "the service host did not answer: " + HostConnection::Get().EndReason());
      return 0;
    case Answer::kTooLong:
      Report(error, 0, "the switch is longer than the service host's channel takes (" +
                           std::to_string(servicehost::MAX_FRAME_PAYLOAD) + " bytes)");
      return 0;
    case Answer::kNotAvailable:
      Report(error, 0, "the service library in the service host has no simulation (it is not the simulated service)");
      return 0;
    case Answer::kAnswered:
      break;
  }
  MessageReader in(reply);
  const int accepted = in.I32();
  const int line = in.I32();
  std::string message;
  if (!in.Text(&message, sizeof error->message) || !in.ok()) {
    Report(error, 0, "the service host's answer did not fit");
    return 0;
  }
  if (accepted == 0) Report(error, line, message);
  return accepted;
}

}  // namespace

extern "C" {

int lumapi_sim_on(uint64_t seed, const char* scenario, size_t length, const char* source, lumapi_sim_error* error) {
  // The frame's limit, less room for the seed, flags and source.
  const size_t limit = servicehost::MAX_FRAME_PAYLOAD - (64u << 10);
  if (scenario != nullptr && length > limit) {
    Report(error, 0, std::string(source != nullptr ? source : "scenario") + ": longer than the service host takes (" +
                         std::to_string(limit) + " bytes)");
    return 0;
  }
  MessageWriter out;
  out.U64(seed);
  out.I32(scenario != nullptr);
  out.Bytes(scenario, scenario != nullptr ? length : 0);
  out.I32(source != nullptr);
  out.Text(source != nullptr ? source : "");
  return SimulationReply(servicehost::CONTROL_SIM_ON, out, error);
}

int lumapi_sim_on_file(uint64_t seed, const char* path, lumapi_sim_error* error) {
  if (path == nullptr) {
    Report(error, 0, "no scenario file named");
    return 0;
  }
  MessageWriter out;
  out.U64(seed);
  out.Text(path);
  return SimulationReply(servicehost::CONTROL_SIM_ON_FILE, out, error);
}

int lumapi_sim_on_file_as(uint64_t seed, const char* path, const char* source, lumapi_sim_error* error) {
  if (path == nullptr) {
    Report(error, 0, "no scenario file named");
    return 0;
  }
  MessageWriter out;
  out.U64(seed);
  out.Text(path);
  out.I32(source != nullptr);
  out.Text(source != nullptr ? source : "");
  return SimulationReply(servicehost::CONTROL_SIM_ON_FILE_AS, out, error);
}

void lumapi_sim_off(void) {
  std::vector<uint8_t> reply;
  Ask(servicehost::CONTROL_SIM_OFF, MessageWriter(), &reply, true);
}

int lumapi_sim_running(void) {
  std::vector<uint8_t> reply;
  if (Ask(servicehost::CONTROL_SIM_RUNNING, MessageWriter(), &reply, false) != Answer::kAnswered) return 0;
  MessageReader in(reply);
  const int value = in.I32();
  return in.ok() ? value : 0;
}

}  // extern "C"
