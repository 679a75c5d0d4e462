#include "event_catalogue.h"

#include <iterator>

namespace {

#define FAILURE_TEXT(event) "API Failed firing " event "."
#define PLAIN(code, name, signature, ...) \
  { code, "eMsg_" name, "fire_eMsg_" name, signature, FAILURE_TEXT("eMsg_" name), CallPlainEvent, {__VA_ARGS__} }

#define BUILT(code, name, failure, signature, builder) \
  { code, "eMsg_" name, "fire_eMsg_" name, signature, FAILURE_TEXT(failure), builder, {} }

const EventCase kCases[] = {
    PLAIN(257, "AdapterInitialized", "(ILjava/lang/String;)V", ARG_PARAM1, ARG_TEXT_IF_LENGTH),
    PLAIN(258, "AdapterResetInProgress", "(I)V", ARG_PARAM1),
    PLAIN(259, "BatteryMode", "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3),
    PLAIN(260, "BatteryStrength", "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3, ARG_PARAM4),
    PLAIN(261, "ChangePassword", "(II)V", ARG_PARAM1, ARG_PARAM2),
    BUILT(262, "ConnectionInfo", "eMsg_ConnectionInfo", "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V",
          CallConnectionInfoEvent),
    PLAIN(264, "CloseInterface", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(266, "DisableTransmitter", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(267, "EnableTransmitter", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(271, "HardwareEvent", "(II)V", ARG_PARAM1, ARG_PARAM3),
    PLAIN(272, "Logon", "(IILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2, ARG_TEXT),
    PLAIN(273, "Logoff", "(II)V", ARG_PARAM1, ARG_PARAM2),
    BUILT(274, "NetworkCapabilities", "eMsg_NetworkCapabilities",
          "(IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V", CallNetworkCapabilitiesEvent),
    PLAIN(275, "NetworkMessage", "(ILjava/lang/String;)V", ARG_PARAM1, ARG_TEXT),
    PLAIN(276, "NetworkSpecific", "(IIILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3, ARG_TEXT),
    BUILT(277, "NetworkStatus", "eMsg_NetworkStatus", "(IILcom/Korvex/Airvane/API/eNetworkStatus;)V",
          CallNetworkStatusEvent),
    PLAIN(278, "NetworkCongested", "(I)V", ARG_PARAM1),
    PLAIN(279, "NetworkInRange", "(I)V", ARG_PARAM1),
    PLAIN(280, "NetworkNoLongerCongested", "(I)V", ARG_PARAM1),
    PLAIN(281, "NetworkOutOfRange", "(I)V", ARG_PARAM1),
    PLAIN(283, "OpenInterface", "(IIILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3, ARG_TEXT),
    PLAIN(285, "PacketReceived", "(II)V", ARG_PARAM1, ARG_PARAM3),
    PLAIN(286, "PacketTransmitted", "(II)V", ARG_PARAM1, ARG_PARAM3),
    PLAIN(287, "PacketReceiveFailed", "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3),
    PLAIN(288, "PacketTransmitFailed", "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3),
    PLAIN(289, "RedialAttempt", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(292, "ResumeInterface", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(293, "SetActiveInterface", "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM4, ARG_PARAM3),
    PLAIN(295, "Shutdown", "()V", ARG_NONE),
    PLAIN(296, "SignalQuality", "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3, ARG_PARAM4),
    PLAIN(297, "SignalStrength", "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3, ARG_PARAM4),
    PLAIN(298, "SuspendInterface", "(II)V", ARG_PARAM1, ARG_PARAM2),
    PLAIN(300, "RadiusAuthentication", "(II)V", ARG_PARAM1, ARG_PARAM2),
    // The adapters' failure text names "eMsg_Adapters", as it always has.
    BUILT(301, "NetworkAdapters", "eMsg_Adapters", "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V",
          CallNetworkAdaptersEvent),
    BUILT(302, "RFModemStatus", "eMsg_RFModemStatus", "(IIBBBBIBBBBIII[B)V", CallRFModemStatusEvent),
    BUILT(303, "RFModemStatistics", "eMsg_RFModemStatistics", "(IIIIIIIIIIJ[B)V", CallRFModemStatisticsEvent),
};

#undef BUILT

#undef PLAIN
#undef FAILURE_TEXT

constexpr uint32_t kFirstCode = 257;
constexpr uint32_t kLastCode = 303;

}  // namespace

const EventCase* EventCases(size_t* count) {
  *count = std::size(kCases);
  return kCases;
}

const EventCase* FindEventCase(uint32_t code) {
  if (code < kFirstCode || code > kLastCode) return nullptr;
  // The codes lie in a small range, so the index is a plain array built once.
  static const struct Index {
    const EventCase* byCode[kLastCode - kFirstCode + 1] = {};
    Index() {
      for (const EventCase& c : kCases) byCode[c.code - kFirstCode] = &c;
    }
  } index;
  return index.byCode[code - kFirstCode];
}
