#include "event_callbacks.h"

#include <gtest/gtest.h>

namespace {

EventCallback Callback(uint32_t code, const std::string& name, const std::string& signature) {
  return {code, "fire_eMsg_" + name, signature, "API Failed firing eMsg_" + name + "."};
}

}  // namespace

const ValueClass kConnectionInfo{"com/Korvex/Airvane/API/eConnectionInfo",
                                 "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZZZZ)V"};
const ValueClass kNetworkCapabilities{"com/Korvex/Airvane/API/eNetworkCapabilities", "(III)V"};
const ValueClass kNetworkStatus{"com/Korvex/Airvane/API/eNetworkStatus", "(ZZZZ)V"};
const ValueClass kNetworkAdapters{"com/Korvex/Airvane/API/eNetworkAdapters", "(II[Ljava/lang/String;)V"};

const std::vector<EventCallback>& EventCallbacks() {
  static const std::vector<EventCallback> callbacks = [] {
    std::vector<EventCallback> c = {
        Callback(257, "AdapterInitialized", "(ILjava/lang/String;)V"),
        Callback(258, "AdapterResetInProgress", "(I)V"),
        Callback(259, "BatteryMode", "(III)V"),
        Callback(260, "BatteryStrength", "(IIII)V"),
        Callback(261, "ChangePassword", "(II)V"),
        Callback(262, "ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V"),
        Callback(264, "CloseInterface", "(II)V"),
        Callback(266, "DisableTransmitter", "(II)V"),
        Callback(267, "EnableTransmitter", "(II)V"),
        Callback(271, "HardwareEvent", "(II)V"),
        Callback(272, "Logon", "(IILjava/lang/String;)V"),
        Callback(273, "Logoff", "(II)V"),
        Callback(274, "NetworkCapabilities", "(IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V"),
        Callback(275, "NetworkMessage", "(ILjava/lang/String;)V"),
        Callback(276, "NetworkSpecific", "(IIILjava/lang/String;)V"),
        Callback(277, "NetworkStatus", "(IILcom/Korvex/Airvane/API/eNetworkStatus;)V"),
        Callback(278, "NetworkCongested", "(I)V"),
        Callback(279, "NetworkInRange", "(I)V"),
        Callback(280, "NetworkNoLongerCongested", "(I)V"),
        Callback(281, "NetworkOutOfRange", "(I)V"),
        Callback(283, "OpenInterface", "(IIILjava/lang/String;)V"),
        Callback(285, "PacketReceived", "(II)V"),
        Callback(286, "PacketTransmitted", "(II)V"),
        Callback(287, "PacketReceiveFailed", "(III)V"),
        Callback(288, "PacketTransmitFailed", "(III)V"),
        Callback(289, "RedialAttempt", "(II)V"),
        Callback(292, "ResumeInterface", "(II)V"),
        Callback(293, "SetActiveInterface", "(IIII)V"),
        Callback(295, "Shutdown", "()V"),
        Callback(296, "SignalQuality", "(IIII)V"),
        Callback(297, "SignalStrength", "(IIII)V"),
        Callback(298, "SuspendInterface", "(II)V"),
        Callback(300, "RadiusAuthentication", "(II)V"),
        Callback(301, "NetworkAdapters", "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V"),
        Callback(302, "RFModemStatus", "(IIBBBBIBBBBIII[B)V"),
        Callback(303, "RFModemStatistics", "(IIIIIIIIIIJ[B)V"),
    };
    // The adapters' event has always been reported under a shorter name.
    for (EventCallback& callback : c) {
      if (callback.code == 301) callback.failureText = "API Failed firing eMsg_Adapters.";
    }
    return c;
  }();
  return callbacks;
}

const EventCallback& CallbackOf(uint32_t code) {
  for (const EventCallback& callback : EventCallbacks()) {
    if (callback.code == code) return callback;
  }
  ADD_FAILURE() << "no callback for code " << code;
  static const EventCallback none{};
  return none;
}
