// The rows of the event catalogue, one per type code that has a case, in ascending order of code. Each
// row names the event, how its callback is reached and the span of its record (event_span.h). The
// catalogue (event_catalogue.cpp) and the record spans (event_span.cpp) are both made from this list,
// so that the layouts are written down once:
//
//   PLAIN(code, name, span, signature, arguments...)  header values and at most one text
//   BUILT(code, name, failure, span, signature, builder)  a builder of its own; `failure` is the event
//                                                        name in the failure text
#ifndef LUMAPIJ_EVENT_CASES_H
#define LUMAPIJ_EVENT_CASES_H

#define LUMAPIJ_EVENT_CASES(PLAIN, BUILT)                                                                      \
  PLAIN(257, "AdapterInitialized", RECORD_SPAN_TEXT_IF_LENGTH(24, 24), "(ILjava/lang/String;)V", ARG_PARAM1,   \
        ARG_TEXT_IF_LENGTH)                                                                                    \
  PLAIN(258, "AdapterResetInProgress", RECORD_SPAN_FIXED(24), "(I)V", ARG_PARAM1)                              \
  PLAIN(259, "BatteryMode", RECORD_SPAN_FIXED(24), "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3)               \
  PLAIN(260, "BatteryStrength", RECORD_SPAN_FIXED(24), "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3,          \
        ARG_PARAM4)                                                                                            \
  PLAIN(261, "ChangePassword", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                         \
  /* int at 24, two IPv4 addresses at 28 and 32, five flags at 36 to 55, the text at 56 */                     \
  BUILT(262, "ConnectionInfo", "eMsg_ConnectionInfo", RECORD_SPAN_TEXT(56, 56),                                \
        "(IILcom/Korvex/Airvane/API/eConnectionInfo;)V", CallConnectionInfoEvent)                              \
  PLAIN(264, "CloseInterface", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                         \
  PLAIN(266, "DisableTransmitter", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                     \
  PLAIN(267, "EnableTransmitter", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                      \
  PLAIN(271, "HardwareEvent", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM3)                          \
  PLAIN(272, "Logon", RECORD_SPAN_TEXT(24, 24), "(IILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2, ARG_TEXT)   \
  PLAIN(273, "Logoff", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                                 \
  /* three ints at 24 */                                                                                       \
  BUILT(274, "NetworkCapabilities", "eMsg_NetworkCapabilities", RECORD_SPAN_FIXED(36),                         \
        "(IILcom/Korvex/Airvane/API/eNetworkCapabilities;)V", CallNetworkCapabilitiesEvent)                    \
  PLAIN(275, "NetworkMessage", RECORD_SPAN_TEXT(24, 24), "(ILjava/lang/String;)V", ARG_PARAM1, ARG_TEXT)       \
  PLAIN(276, "NetworkSpecific", RECORD_SPAN_TEXT(24, 24), "(IIILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2,  \
        ARG_PARAM3, ARG_TEXT)                                                                                  \
  /* four flags at 24 */                                                                                       \
  BUILT(277, "NetworkStatus", "eMsg_NetworkStatus", RECORD_SPAN_FIXED(40),                                     \
        "(IILcom/Korvex/Airvane/API/eNetworkStatus;)V", CallNetworkStatusEvent)                                \
  PLAIN(278, "NetworkCongested", RECORD_SPAN_FIXED(24), "(I)V", ARG_PARAM1)                                    \
  PLAIN(279, "NetworkInRange", RECORD_SPAN_FIXED(24), "(I)V", ARG_PARAM1)                                      \
  PLAIN(280, "NetworkNoLongerCongested", RECORD_SPAN_FIXED(24), "(I)V", ARG_PARAM1)                            \
  PLAIN(281, "NetworkOutOfRange", RECORD_SPAN_FIXED(24), "(I)V", ARG_PARAM1)                                   \
  PLAIN(283, "OpenInterface", RECORD_SPAN_TEXT(24, 24), "(IIILjava/lang/String;)V", ARG_PARAM1, ARG_PARAM2,    \
        ARG_PARAM3, ARG_TEXT)                                                                                  \
  PLAIN(285, "PacketReceived", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM3)                         \
  PLAIN(286, "PacketTransmitted", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM3)                      \
  PLAIN(287, "PacketReceiveFailed", RECORD_SPAN_FIXED(24), "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3)       \
  PLAIN(288, "PacketTransmitFailed", RECORD_SPAN_FIXED(24), "(III)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3)      \
  PLAIN(289, "RedialAttempt", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                          \
  PLAIN(292, "ResumeInterface", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                        \
  PLAIN(293, "SetActiveInterface", RECORD_SPAN_FIXED(24), "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM4,       \
        ARG_PARAM3)                                                                                            \
  PLAIN(295, "Shutdown", RECORD_SPAN_FIXED(24), "()V", ARG_NONE)                                               \
  PLAIN(296, "SignalQuality", RECORD_SPAN_FIXED(24), "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3,            \
        ARG_PARAM4)                                                                                            \
  PLAIN(297, "SignalStrength", RECORD_SPAN_FIXED(24), "(IIII)V", ARG_PARAM1, ARG_PARAM2, ARG_PARAM3,           \
        ARG_PARAM4)                                                                                            \
  PLAIN(298, "SuspendInterface", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                       \
  PLAIN(300, "RadiusAuthentication", RECORD_SPAN_FIXED(24), "(II)V", ARG_PARAM1, ARG_PARAM2)                   \
  /* count at 24, an int at 28, then up to ten names of at most 127 units in slots of 256 bytes from 32. */    \
  /* The adapters' failure text names "eMsg_Adapters", as it always has. */                                    \
  BUILT(301, "NetworkAdapters", "eMsg_Adapters", RECORD_SPAN_TEXT_SLOTS(32, 24, 32, 10, 256, 127),             \
        "(IILcom/Korvex/Airvane/API/eNetworkAdapters;)V", CallNetworkAdaptersEvent)                            \
  /* small fields from 24 to 39, then 128 raw bytes at 40 */                                                   \
  BUILT(302, "RFModemStatus", "eMsg_RFModemStatus", RECORD_SPAN_FIXED(168), "(IIBBBBIBBBBIII[B)V",             \
        CallRFModemStatusEvent)                                                                                \
  /* small fields from 24 to 45, then 128 raw bytes at 46 */                                                   \
  BUILT(303, "RFModemStatistics", "eMsg_RFModemStatistics", RECORD_SPAN_FIXED(174), "(IIIIIIIIIIJ[B)V",        \
        CallRFModemStatisticsEvent)

#endif  // LUMAPIJ_EVENT_CASES_H
