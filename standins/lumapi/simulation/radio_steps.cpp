// How the simulated radio changes from one step to the next, and what it tells while it does: the signal
// fades and recovers, the network goes out of range and back, gets congested, the battery drains and
// charges, packets come and go.
#include <algorithm>

#include "service_model.h"

namespace lumapi_sim {

namespace {

constexpr int kTypicalSignal = 74;
constexpr int kFadedSignal = 3;
constexpr int kOutOfRangeBelow = 8;
constexpr int kInRangeFrom = 15;
constexpr int kHardwareBatteryLow = 1;
constexpr int kHardwareExternalPower = 2;
constexpr int kBatteryCharging = 2;
constexpr int kReasonChecksum = 1;
constexpr int kReasonNoAcknowledgement = 2;
constexpr int kReasonCongested = 3;
constexpr size_t kHistory = 128;

const char16_t* const kBroadcasts[] = {
    u"FieldNet maintenance tonight 22:00-23:00",
    u"Base station FN-12 back to full power",
    u"Weather warning: heavy rain in the harbour area",
    u"Please log off unused terminals",
};

uint32_t Read32(const RecordBytes& record, uint32_t offset) {
  if (offset + 4 > record.size()) return 0;
  return static_cast<uint32_t>(record[offset]) | static_cast<uint32_t>(record[offset + 1]) << 8 |
         static_cast<uint32_t>(record[offset + 2]) << 16 | static_cast<uint32_t>(record[offset + 3]) << 24;
}

}  // namespace

void ServiceModel::Remember(int signal) {
  radio_.history.push_back(static_cast<uint8_t>(signal));
  if (radio_.history.size() > kHistory) radio_.history.pop_front();
}

std::vector<EventValues> ServiceModel::Step(int64_t) {
  // The same number of draws in every step, whatever the step makes of them.
  const Draw fade(prng_.Next()), signalNoise(prng_.Next()), qualityNoise(prng_.Next()), congestion(prng_.Next()),
      received(prng_.Next()), transmitted(prng_.Next()), message(prng_.Next());
  ++steps_;
  Radio& radio = radio_;

  int target = kTypicalSignal;
  if (radio.fadingSteps > 0) {
    --radio.fadingSteps;
    target = kFadedSignal;
  } else if (fade.Chance(40)) {
    radio.fadingSteps = fade.Between(4, 14);
    target = kFadedSignal;
  }
  radio.signal = std::clamp(radio.signal + (target - radio.signal) / 3 + signalNoise.Between(-3, 3), 0, 100);
  radio.quality = std::clamp(radio.signal + 8 + qualityNoise.Between(-6, 6), 0, 100);
  Remember(radio.signal);

  const bool wasInRange = radio.inRange;
  if (radio.inRange && radio.signal < kOutOfRangeBelow) radio.inRange = false;
  if (!radio.inRange && radio.signal >= kInRangeFrom) radio.inRange = true;

  const bool wasCongested = radio.congested;
  if (radio.congested) {
    radio.congested = --radio.congestedSteps > 0;
  } else if (congestion.Chance(20)) {
    radio.congested = true;
    radio.congestedSteps = congestion.Between(4, 12);
  }

  std::vector<EventValues> events;
  Interface* iface = Active();
  if (iface == nullptr || shutDown_) {
    Battery(nullptr, 1, nullptr);  // the modem drains its battery all the same
    return events;
  }
  const int32_t handle = iface->handle;
  if (wasInRange != radio.inRange) {
    events.push_back(EventValues(radio.inRange ? "NetworkInRange" : "NetworkOutOfRange").Set("handle", handle));
  }
  events.push_back(SignalStrength(handle));
  if (steps_ % 2 == 0) events.push_back(SignalQuality(handle));
  if (wasCongested != radio.congested) {
    events.push_back(
        EventValues(radio.congested ? "NetworkCongested" : "NetworkNoLongerCongested").Set("handle", handle));
  }
  const uint32_t sentBefore = iface->packetsSent;
  Packets(*iface, received, transmitted, &events);
  // A tenth of a percent a step, and more for what was sent.
  Battery(iface, 1 + static_cast<int>(iface->packetsSent - sentBefore) / 2, &events);
  if (message.Chance(6)) {
    const size_t which = message.Below(static_cast<uint32_t>(std::size(kBroadcasts)));
    events.push_back(EventValues("NetworkMessage").Set("handle", handle).Text("text", kBroadcasts[which]));
  }
  return events;
}

void ServiceModel::Packets(Interface& iface, Draw received, Draw transmitted, std::vector<EventValues>* events) {
  if (!radio_.inRange || iface.suspended) return;
  // Below a fair signal more and more packets fail.
  const uint32_t failPerMille = radio_.signal < 35 ? static_cast<uint32_t>(35 - radio_.signal) * 20 : 5;
  const int32_t handle = iface.handle;
  const uint32_t incoming = received.Below(4);
  for (uint32_t i = 0; i < incoming; ++i) {
    const Draw packet = received.Part(i);
    const int bytes = packet.Between(40, 1500);
    if (packet.Chance(failPerMille)) {
      ++radio_.crcErrors;
      events->push_back(
          EventValues("PacketReceiveFailed").Set("handle", handle).Set("reason", kReasonChecksum).Set("bytes", bytes));
    } else {
      ++radio_.framesReceived;
      ++iface.packetsReceived;
      iface.bytesReceived += static_cast<uint32_t>(bytes);
      events->push_back(EventValues("PacketReceived").Set("handle", handle).Set("bytes", bytes));
    }
  }
  if (!iface.transmitter) return;
  const uint32_t outgoing = transmitted.Below(3);
  for (uint32_t i = 0; i < outgoing; ++i) {
    const Draw packet = transmitted.Part(i);
    const int bytes = packet.Between(40, 512);
    const bool congested = radio_.congested && packet.Below(2) == 0;
    if (congested || packet.Chance(failPerMille)) {
      ++(congested ? radio_.retries : radio_.timeouts);
      events->push_back(EventValues("PacketTransmitFailed")
                            .Set("handle", handle)
                            .Set("reason", congested ? kReasonCongested : kReasonNoAcknowledgement)
                            .Set("bytes", bytes));
    } else {
      ++radio_.framesSent;
      ++iface.packetsSent;
      iface.bytesSent += static_cast<uint32_t>(bytes);
      events->push_back(EventValues("PacketTransmitted").Set("handle", handle).Set("bytes", bytes));
    }
  }
}

void ServiceModel::Battery(const Interface* iface, int drainTenths, std::vector<EventValues>* events) {
  Radio& radio = radio_;
  const int before = radio.batteryTenths / 10;
  const bool wasCharging = radio.charging;
  if (radio.charging) {
    radio.batteryTenths = std::min(1000, radio.batteryTenths + 25);
    radio.charging = radio.batteryTenths < 1000;
  } else {
    radio.batteryTenths = std::max(0, radio.batteryTenths - drainTenths);
    radio.charging = radio.batteryTenths < 50;  // the driver plugs in at 5 %
  }
  const int after = radio.batteryTenths / 10;
  if (iface == nullptr || events == nullptr) return;  // nobody to tell
  const int32_t handle = iface->handle;
  if (before >= 15 && after < 15) {
    events->push_back(EventValues("HardwareEvent").Set("handle", handle).Set("code", kHardwareBatteryLow));
  }
  if (radio.charging && !wasCharging) {
    events->push_back(EventValues("HardwareEvent").Set("handle", handle).Set("code", kHardwareExternalPower));
  }
  if (before != after) events->push_back(BatteryStrength(handle));
  if (radio.charging != wasCharging) {
    events->push_back(EventValues("BatteryMode")
                          .Set("handle", handle)
                          .Set("result", 0)
                          .Set("mode", radio.charging ? kBatteryCharging : iface->batteryMode));
  }
}

void ServiceModel::Observe(const EventLayout& layout, const RecordBytes& record) {
  Radio& radio = radio_;
  const int param3 = static_cast<int32_t>(Read32(record, OFFSET_PARAM3));
  const std::string name = layout.name != nullptr ? layout.name : "";
  if (name == "SignalStrength") {
    radio.signal = std::clamp(param3, 0, 100);
    Remember(radio.signal);
  } else if (name == "SignalQuality") {
    radio.quality = std::clamp(param3, 0, 100);
  } else if (name == "BatteryStrength") {
    radio.batteryTenths = std::clamp(param3, 0, 100) * 10;
  } else if (name == "NetworkOutOfRange") {
    // The model goes on from here: a faded signal that recovers on its own, unless told otherwise.
    radio.inRange = false;
    radio.signal = std::min(radio.signal, kFadedSignal);
    radio.fadingSteps = std::max(radio.fadingSteps, 6);
  } else if (name == "NetworkInRange") {
    radio.inRange = true;
    radio.signal = std::max(radio.signal, kInRangeFrom + 5);
    radio.fadingSteps = 0;
  } else if (name == "NetworkCongested") {
    radio.congested = true;
    radio.congestedSteps = std::max(radio.congestedSteps, 6);
  } else if (name == "NetworkNoLongerCongested") {
    radio.congested = false;
    radio.congestedSteps = 0;
  } else if (name == "BatteryMode") {
    if (Interface* iface = Find(static_cast<int32_t>(Read32(record, OFFSET_PARAM1)))) {
      iface->batteryMode = param3;
    }
  }
}

}  // namespace lumapi_sim
