// The model of the wireless service behind the simulation: its connections, interfaces and one radio
// modem, the answers it gives to requests, and how its radio changes from one step to the next. It knows
// nothing of threads or time beyond the milliseconds it is given, so one seed gives one course of events.
#ifndef LUMAPI_SIMULATION_SERVICE_MODEL_H
#define LUMAPI_SIMULATION_SERVICE_MODEL_H

#include <stdint.h>

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "event_record.h"
#include "prng.h"

namespace lumapi_sim {

// A request as the service library received it: its int arguments and its texts (null ones empty), in
// order; pointers are left out.
struct Request {
  std::string operation;
  std::vector<int64_t> ints;
  std::vector<std::optional<std::u16string>> texts;
};

// What the service does with a request.
struct Outcome {
  int status = 0;
  std::vector<EventValues> answers;  // posted in this order once the latency has passed
  // Values handed back at once, through the request's out-parameters.
  std::optional<int32_t> handle;  // eOpenInterface, eGetActiveInterface
  std::optional<std::vector<int32_t>> handles;
  std::optional<std::array<int32_t, 6>> statistics;
  std::optional<std::u16string> names;  // without its terminator
  bool loggedOn = false;         // a successful eLogon
  bool interfaceOpened = false;  // a successful eOpenInterface
};

class ServiceModel {
 public:
  explicit ServiceModel(uint64_t seed);

  // What the service announces when a session opens.
  std::vector<EventValues> Opening(int64_t nowMs);
  Outcome Answer(const Request& request, int64_t nowMs);
  // One step of the radio at `nowMs`: the notifications it gives.
  std::vector<EventValues> Step(int64_t nowMs);
  // A scenario event was posted: the model takes over what it says (signal, range, battery...).
  void Observe(const EventLayout& layout, const RecordBytes& record);

  int32_t ActiveHandle() const { return active_; }
  bool ShutDown() const { return shutDown_; }

 private:
  struct Interface {
    int32_t handle;
    std::u16string connection;
    std::u16string name;
    int position;
    bool suspended = false;
    bool transmitter = true;
    int32_t batteryMode = 0;
    std::u16string adapter;
    int redials = 0;
    int64_t openedAtMs;
    uint32_t bytesSent = 0, bytesReceived = 0, packetsSent = 0, packetsReceived = 0;
  };
  struct Radio {
    int signal = 74;   // percent
    int quality = 82;  // percent
    bool inRange = true;
    bool congested = false;
    int congestedSteps = 0;
    int fadingSteps = 0;
    int batteryTenths = 870;  // battery charge in tenths of a percent
    bool charging = false;
    uint32_t framesSent = 0, framesReceived = 0, crcErrors = 0, retries = 0, timeouts = 0;
    std::deque<uint8_t> history;  // the latest signal strengths, oldest first
  };

  Interface* Find(int32_t handle);
  const Interface* Find(int32_t handle) const;
  Interface* Active();
  Outcome Refused(int status) const;
  Outcome OpenInterface(const Request& request, int64_t nowMs);
  Outcome InterfaceRequest(const std::string& operation, Interface& iface, const Request& request,
                           int64_t nowMs);
  Outcome SessionRequest(const std::string& operation, const Request& request);
  Outcome NamesRequest(const std::string& operation, const Request& request);
  EventValues SignalStrength(int32_t handle) const;
  EventValues SignalQuality(int32_t handle) const;
  EventValues BatteryStrength(int32_t handle) const;
  EventValues NetworkStatus(int32_t handle) const;
  EventValues ConnectionInfo() const;
  EventValues ModemStatus(const Interface& iface) const;
  EventValues ModemStatistics(const Interface& iface, int64_t nowMs) const;
  void Packets(Interface& iface, Draw received, Draw transmitted, std::vector<EventValues>* events);
  void Battery(const Interface* iface, int drainTenths, std::vector<EventValues>* events);
  void Remember(int signal);

  Prng prng_;
  uint8_t subnet_;  // third octet of the addresses this session gives out
  bool loggedOn_ = false;
  bool shutDown_ = false;
  std::u16string user_;
  std::u16string password_;
  std::vector<Interface> interfaces_;
  int32_t active_ = 0;
  int32_t nextHandle_ = 1001;
  Radio radio_;
  uint64_t steps_ = 0;
  int64_t openedAtMs_ = 0;
};

// The connections and interfaces the simulated service offers, and its adapters.
struct ConnectionOffer {
  const char16_t* name;
  std::vector<const char16_t*> interfaces;
};
const std::vector<ConnectionOffer>& OfferedConnections();
const std::vector<const char16_t*>& OfferedAdapters();

}  // namespace lumapi_sim

#endif  // LUMAPI_SIMULATION_SERVICE_MODEL_H
