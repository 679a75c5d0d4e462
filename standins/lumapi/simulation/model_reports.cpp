// What the simulated service reports of its state: the events that answer the requests for signal,
// battery, network, connection and modem information, and that the radio's steps repeat.
#include <string>
#include <vector>

#include "service_model.h"
#include "utf.h"

namespace lumapi_sim {

EventValues ServiceModel::SignalStrength(int32_t handle) const {
  return EventValues("SignalStrength")
      .Set("handle", handle)
      .Set("result", 0)
      .Set("percent", radio_.signal)
      .Set("dbm", -113 + radio_.signal * 63 / 100);
}

EventValues ServiceModel::SignalQuality(int32_t handle) const {
  return EventValues("SignalQuality")
      .Set("handle", handle)
      .Set("result", 0)
      .Set("percent", radio_.quality)
      .Set("errors", (100 - radio_.quality) * 3);
}

EventValues ServiceModel::BatteryStrength(int32_t handle) const {
  const int percent = radio_.batteryTenths / 10;
  return EventValues("BatteryStrength")
      .Set("handle", handle)
      .Set("result", 0)
      .Set("percent", percent)
      .Set("minutes", radio_.charging ? 0 : percent * 3);
}

EventValues ServiceModel::NetworkStatus(int32_t handle) const {
  const Interface* iface = Find(handle);
  return EventValues("NetworkStatus")
      .Set("handle", handle)
      .Set("result", 0)
      .Set("inrange", radio_.inRange)
      .Set("loggedon", loggedOn_)
      .Set("transmitter", iface != nullptr && iface->transmitter)
      .Set("congested", radio_.congested);
}

EventValues ServiceModel::ConnectionInfo() const {
  const Interface* iface = Find(active_);
  const uint32_t network = 10u << 24 | 47u << 16 | static_cast<uint32_t>(subnet_) << 8;
  EventValues info("ConnectionInfo");
  info.Set("handle", active_).Set("result", 0).Set("value", active_);
  info.Set("address1", iface != nullptr ? network | (10 + iface->handle % 200) : 0);
  info.Set("address2", iface != nullptr ? network | 1 : 0);
  info.Set("loggedon", loggedOn_).Set("inrange", radio_.inRange);
  info.Set("transmitter", iface != nullptr && iface->transmitter).Set("congested", radio_.congested);
  info.Set("suspended", iface != nullptr && iface->suspended);
  info.Text("text", iface != nullptr ? iface->connection : std::u16string());
  return info;
}

EventValues ServiceModel::ModemStatus(const Interface& iface) const {
  std::vector<uint8_t> identity;
  const std::string name = "RM-500 S/N 47" + std::to_string(subnet_) + " firmware 3.2 adapter " +
                           Utf16ToUtf8(iface.adapter);
  identity.assign(name.begin(), name.end());
  identity.resize(DATA_BYTES, 0);
  const int state = !iface.transmitter ? 3 : radio_.inRange ? 1 : 0;
  return EventValues("RFModemStatus")
      .Set("handle", iface.handle)
      .Set("result", 0)
      .Set("field24", radio_.signal * 255 / 100)               // signal level, 0 to 255
      .Set("field25", static_cast<int64_t>(iface.position))  // channel
      .Set("field26", state)                                     // 0 searching, 1 in service, 3 transmitter off
      .Set("field27", 3)                                         // firmware, major
      .Set("field28", 2)                                         // firmware, minor
      .Set("field29", 31)                                        // temperature, degrees Celsius
      .Set("field30", iface.transmitter ? 5 : 0)             // transmit power level, 0 to 7
      .Set("field31", radio_.congested ? 1 : 0)                  // channel busy
      .Set("field32", radio_.batteryTenths / 10)                 // battery, percent
      .Set("field34", 3600 + radio_.batteryTenths / 2)           // supply, millivolts
      .Set("field36", 4700 + subnet_)                            // serial number
      .Set("field38", 450)                                       // band, MHz
      .Bytes("data", std::move(identity));
}

EventValues ServiceModel::ModemStatistics(const Interface& iface, int64_t nowMs) const {
  std::vector<uint8_t> history(radio_.history.begin(), radio_.history.end());
  history.resize(DATA_BYTES, 0);
  return EventValues("RFModemStatistics")
      .Set("handle", iface.handle)
      .Set("result", 0)
      .Set("field24", radio_.framesSent & 0xFFFF)
      .Set("field26", radio_.framesReceived & 0xFFFF)
      .Set("field28", radio_.crcErrors & 0xFFFF)
      .Set("field30", radio_.retries & 0xFFFF)
      .Set("field32", radio_.timeouts & 0xFFFF)
      .Set("field36", (nowMs - openedAtMs_) / 1000)  // seconds in service
      .Set("field40", 0)                             // resets
      .Set("field42", radio_.congested ? 4 : 0)      // frames queued
      .Set("field44", 8)                             // queue capacity
      .Bytes("data", std::move(history));            // the latest signal strengths, oldest first
}

}  // namespace lumapi_sim
