// How the simulated service answers requests.
#include "service_model.h"

#include <algorithm>

#include "../lumapi_simulation.h"

namespace lumapi_sim {

namespace {

constexpr int32_t kStatusNamesTooSmall = 35;
constexpr int kBatteryCharging = 2;  // the battery mode while the modem charges

std::u16string JoinLines(const std::vector<const char16_t*>& names) {
  std::u16string text;
  for (const char16_t* name : names) text += std::u16string(name) + u"\n";
  return text;
}

const ConnectionOffer* FindConnection(const std::optional<std::u16string>& name) {
  const auto& offers = OfferedConnections();
  if (!name || name->empty()) return &offers.front();  // no name: the first connection
  for (const ConnectionOffer& offer : offers) {
    if (*name == offer.name) return &offer;
  }
  return nullptr;
}

const std::optional<std::u16string>& TextAt(const Request& request, size_t index) {
  static const std::optional<std::u16string> none;
  return index < request.texts.size() ? request.texts[index] : none;
}

int64_t IntAt(const Request& request, size_t index) { return index < request.ints.size() ? request.ints[index] : 0; }

}  // namespace

const std::vector<ConnectionOffer>& OfferedConnections() {
  static const std::vector<ConnectionOffer> offers = {
      {u"FieldNet", {u"Radio1", u"Radio2"}},
      {u"MetroNet", {u"Radio1"}},
  };
  return offers;
}

const std::vector<const char16_t*>& OfferedAdapters() {
  static const std::vector<const char16_t*> adapters = {u"RM-500 radio modem (COM1)", u"RM-500 radio modem (COM3)"};
  return adapters;
}

ServiceModel::ServiceModel(uint64_t seed) : prng_(seed) {
  subnet_ = static_cast<uint8_t>(16 + Draw(prng_.Next()).Below(200));
  for (int i = 0; i < 24; ++i) Remember(radio_.signal);
}

std::vector<EventValues> ServiceModel::Opening(int64_t nowMs) {
  openedAtMs_ = nowMs;
  std::vector<std::u16string> names;
  for (const char16_t* adapter : OfferedAdapters()) names.emplace_back(adapter);
  return {EventValues("NetworkAdapters").Set("result", 0).Set("inuse", 0).Names("names", std::move(names))};
}

ServiceModel::Interface* ServiceModel::Find(int32_t handle) {
  for (Interface& iface : interfaces_) {
    if (iface.handle == handle) return &iface;
  }
  return nullptr;
}

const ServiceModel::Interface* ServiceModel::Find(int32_t handle) const {
  return const_cast<ServiceModel*>(this)->Find(handle);
}

ServiceModel::Interface* ServiceModel::Active() { return Find(active_); }

Outcome ServiceModel::Refused(int status) const {
  Outcome outcome;
  outcome.status = status;
  return outcome;
}

Outcome ServiceModel::Answer(const Request& request, int64_t nowMs) {
  const std::string& operation = request.operation;
  if (shutDown_) return Refused(LUMAPI_SIM_STATUS_SHUT_DOWN);
  if (operation == "eGetConnectionNames" || operation == "eGetInterfaceNames") return NamesRequest(operation, request);
  if (operation == "eOpenInterface") return OpenInterface(request, nowMs);
  if (operation == "eLogon" || operation == "eLogoff" || operation == "eAuthenticate" ||
      operation == "eChangePassword" || operation == "eShutdown" || operation == "eGetConnectionInfo" ||
      operation == "eGetActiveInterface" || operation == "eGetAllInterfaceHandles") {
    return SessionRequest(operation, request);
  }
  // Everything else names an interface by its first int.
  Interface* iface = Find(static_cast<int32_t>(IntAt(request, 0)));
  if (iface == nullptr) return Refused(LUMAPI_SIM_STATUS_UNKNOWN_HANDLE);
  return InterfaceRequest(operation, *iface, request, nowMs);
}

Outcome ServiceModel::NamesRequest(const std::string& operation, const Request& request) {
  Outcome outcome;
  std::u16string text;
  if (operation == "eGetConnectionNames") {
    std::vector<const char16_t*> names;
    for (const ConnectionOffer& offer : OfferedConnections()) names.push_back(offer.name);
    text = JoinLines(names);
  } else {
    const std::optional<std::u16string>& first = TextAt(request, 0);
    const ConnectionOffer* connection = first && !first->empty() ? FindConnection(first) : nullptr;
    if (connection == nullptr) return Refused(LUMAPI_SIM_STATUS_UNKNOWN_NAME);
    text = JoinLines(connection->interfaces);
  }
  // The capacity counts units, terminator included.
  const int64_t capacity = IntAt(request, 0);
  if (static_cast<int64_t>(text.size()) + 1 > capacity) outcome.status = kStatusNamesTooSmall;
  outcome.names = std::move(text);
  return outcome;
}

Outcome ServiceModel::OpenInterface(const Request& request, int64_t nowMs) {
  if (!loggedOn_) return Refused(LUMAPI_SIM_STATUS_NOT_LOGGED_ON);
  const ConnectionOffer* connection = FindConnection(TextAt(request, 0));
  if (connection == nullptr) return Refused(LUMAPI_SIM_STATUS_UNKNOWN_NAME);
  const std::optional<std::u16string>& wanted = TextAt(request, 1);
  int position = 0;
  for (size_t i = 0; i < connection->interfaces.size() && position == 0; ++i) {
    if (!wanted || wanted->empty() || *wanted == connection->interfaces[i]) position = static_cast<int>(i) + 1;
  }
  if (position == 0) return Refused(LUMAPI_SIM_STATUS_UNKNOWN_NAME);

  const std::u16string name = connection->interfaces[position - 1];
  Interface* iface = nullptr;
  for (Interface& open : interfaces_) {
    if (open.connection == connection->name && open.name == name) iface = &open;
  }
  if (iface == nullptr) {  // an interface open already keeps its handle
    Interface opened;
    opened.handle = nextHandle_++;
    opened.connection = connection->name;
    opened.name = name;
    opened.position = position;
    opened.adapter = OfferedAdapters().front();
    opened.openedAtMs = nowMs;
    interfaces_.push_back(opened);
    iface = &interfaces_.back();
  }
  if (active_ == 0) active_ = iface->handle;  // the first interface becomes the active one

  Outcome outcome;
  outcome.handle = iface->handle;
  outcome.interfaceOpened = true;
  outcome.answers.push_back(EventValues("OpenInterface")
                                .Set("handle", iface->handle)
                                .Set("result", LUMAPI_SIM_RESULT_OK)
                                .Set("position", iface->position)
                                .Text("text", iface->name));
  return outcome;
}

Outcome ServiceModel::SessionRequest(const std::string& operation, const Request& request) {
  Outcome outcome;
  if (operation == "eLogon") {
    const std::optional<std::u16string>& user = TextAt(request, 0);
    const bool accepted = user && !user->empty();
    if (accepted) {
      loggedOn_ = true;
      user_ = *user;
      password_ = TextAt(request, 1).value_or(std::u16string());
      outcome.loggedOn = true;
    }
    outcome.answers.push_back(EventValues("Logon")
                                  .Set("result", accepted ? LUMAPI_SIM_RESULT_OK : LUMAPI_SIM_RESULT_REFUSED)
                                  .Text("text", accepted ? user_ : std::u16string()));
  } else if (operation == "eLogoff") {
    if (!loggedOn_) return Refused(LUMAPI_SIM_STATUS_NOT_LOGGED_ON);
    for (const Interface& iface : interfaces_) {
      outcome.answers.push_back(EventValues("CloseInterface").Set("handle", iface.handle).Set("result", 0));
    }
    interfaces_.clear();
    active_ = 0;
    loggedOn_ = false;
    outcome.answers.push_back(EventValues("Logoff").Set("result", LUMAPI_SIM_RESULT_OK));
  } else if (operation == "eAuthenticate" || operation == "eChangePassword") {
    const bool authenticate = operation == "eAuthenticate";
    const std::u16string given = TextAt(request, authenticate ? 1 : 0).value_or(std::u16string());
    const bool matches = loggedOn_ && given == password_;
    if (!authenticate && matches) password_ = TextAt(request, 1).value_or(std::u16string());
    outcome.answers.push_back(EventValues(authenticate ? "RadiusAuthentication" : "ChangePassword")
                                  .Set("result", matches ? LUMAPI_SIM_RESULT_OK : LUMAPI_SIM_RESULT_REFUSED));
  } else if (operation == "eShutdown") {
    shutDown_ = true;
    loggedOn_ = false;
    interfaces_.clear();
    active_ = 0;
    outcome.answers.push_back(EventValues("Shutdown"));
  } else if (operation == "eGetConnectionInfo") {
    outcome.answers.push_back(ConnectionInfo());
  } else if (operation == "eGetActiveInterface") {
    outcome.handle = active_;
  } else {  // eGetAllInterfaceHandles
    std::vector<int32_t> handles;
    for (const Interface& iface : interfaces_) handles.push_back(iface.handle);
    outcome.handles = std::move(handles);
  }
  return outcome;
}

Outcome ServiceModel::InterfaceRequest(const std::string& operation, Interface& iface, const Request& request,
                                       int64_t nowMs) {
  Outcome outcome;
  const int32_t handle = iface.handle;
  std::vector<EventValues>& answers = outcome.answers;
  const auto plain = [&](const char* event) { answers.push_back(EventValues(event).Set("handle", handle).Set("result", 0)); };
  if (operation == "eCloseInterface") {
    interfaces_.erase(std::find_if(interfaces_.begin(), interfaces_.end(),
                                   [handle](const Interface& open) { return open.handle == handle; }));
    if (active_ == handle) active_ = interfaces_.empty() ? 0 : interfaces_.front().handle;
    plain("CloseInterface");
  } else if (operation == "eSuspendInterface" || operation == "eResumeInterface") {
    iface.suspended = operation == "eSuspendInterface";
    plain(iface.suspended ? "SuspendInterface" : "ResumeInterface");
  } else if (operation == "eEnableTransmitter" || operation == "eDisableTransmitter") {
    iface.transmitter = operation == "eEnableTransmitter";
    plain(iface.transmitter ? "EnableTransmitter" : "DisableTransmitter");
  } else if (operation == "eSetActiveInterface") {
    const int32_t previous = active_;
    active_ = handle;
    answers.push_back(EventValues("SetActiveInterface")
                          .Set("handle", handle)
                          .Set("result", 0)
                          .Set("previous", previous)
                          .Set("open", static_cast<int64_t>(interfaces_.size())));
  } else if (operation == "eGetSignalStrength") {
    answers.push_back(SignalStrength(handle));
  } else if (operation == "eGetSignalQuality") {
    answers.push_back(SignalQuality(handle));
  } else if (operation == "eGetBatteryStrength") {
    answers.push_back(BatteryStrength(handle));
  } else if (operation == "eGetBatteryMode" || operation == "eSetBatteryMode") {
    if (operation == "eSetBatteryMode") iface.batteryMode = static_cast<int32_t>(IntAt(request, 1));
    const int32_t mode = radio_.charging ? kBatteryCharging : iface.batteryMode;
    answers.push_back(EventValues("BatteryMode").Set("handle", handle).Set("result", 0).Set("mode", mode));
  } else if (operation == "eGetNetworkStatus") {
    answers.push_back(NetworkStatus(handle));
  } else if (operation == "eGetNetworkCapabilities") {
    answers.push_back(EventValues("NetworkCapabilities")
                          .Set("handle", handle)
                          .Set("result", 0)
                          .Set("maxpacket", 512)
                          .Set("bitrate", 19200)
                          .Set("channels", static_cast<int64_t>(OfferedConnections().size())));
  } else if (operation == "eGetNetworkSpecific") {
    const bool field = iface.connection == u"FieldNet";
    answers.push_back(EventValues("NetworkSpecific")
                          .Set("handle", handle)
                          .Set("result", 0)
                          .Set("station", field ? 12 : 3)
                          .Text("text", field ? u"FN-12 Harbour" : u"MN-3 Central"));
  } else if (operation == "eGetRFModemStatus") {
    answers.push_back(ModemStatus(iface));
  } else if (operation == "eGetRFModemStatistics") {
    answers.push_back(ModemStatistics(iface, nowMs));
  } else if (operation == "eGetStatistics") {
    outcome.statistics = std::array<int32_t, 6>{
        static_cast<int32_t>(iface.bytesSent),   static_cast<int32_t>(iface.bytesReceived),
        static_cast<int32_t>(iface.packetsSent), static_cast<int32_t>(iface.packetsReceived),
        0,                                           static_cast<int32_t>((nowMs - iface.openedAtMs) / 1000)};
  } else if (operation == "eResetStatistics") {
    iface.bytesSent = iface.bytesReceived = iface.packetsSent = iface.packetsReceived = 0;
  } else if (operation == "eSendRedialMessage") {
    ++iface.redials;
    answers.push_back(EventValues("RedialAttempt").Set("handle", handle).Set("attempt", iface.redials));
  } else if (operation == "eUseAdapter") {
    const std::optional<std::u16string>& adapter = TextAt(request, 0);
    const auto& offered = OfferedAdapters();
    const auto found = std::find_if(offered.begin(), offered.end(), [&adapter](const char16_t* name) {
      return adapter && *adapter == name;
    });
    if (found == offered.end()) return Refused(LUMAPI_SIM_STATUS_UNKNOWN_NAME);
    iface.adapter = *found;
    answers.push_back(EventValues("AdapterResetInProgress").Set("handle", handle));
    answers.push_back(EventValues("AdapterInitialized").Set("handle", handle).Text("text", iface.adapter));
  }
  return outcome;
}

}  // namespace lumapi_sim
