// The service's operations as they cross the channel: one row per operation of service_api.h, with the
// kind of each parameter. The proxy and the host walk these rows to encode and decode the in and out
// values (operation_codec.h), so that no operation has a hand-written case.
#ifndef SERVICEHOST_CHANNEL_OPERATIONS_H
#define SERVICEHOST_CHANNEL_OPERATIONS_H

#include <stddef.h>
#include <stdint.h>

namespace servicehost {

enum ParamKind : uint8_t {
  PARAM_NONE = 0,
  PARAM_INT,          // an int in (handle, mode)
  PARAM_TEXT,         // a zero-terminated UTF-16 text in, or null
  PARAM_INT_INOUT,    // int*: the value on entry goes in, the value on return comes back; null stays null
  PARAM_HANDLE_LIST,  // int[HANDLE_LIST_CAPACITY], in and out
  PARAM_STATISTICS,   // StatisticsRecord*, in and out
  PARAM_NAMES,        // WCHAR* names buffer of the next parameter's capacity, in and out
  PARAM_CAPACITY,     // the names buffer's capacity in units
  PARAM_WINDOW,       // eOpenApi's window: the host gives the service its own
};

// What the proxy and the host do beyond forwarding.
enum OperationRoute : uint8_t {
  ROUTE_FORWARD = 0,  // a call in the host, its result back
  ROUTE_OPEN,         // eOpenApi: the proxy keeps the bridge's window, the host passes its own
  ROUTE_CLOSE,        // eCloseApi: the host hands back what is queued before it answers
  ROUTE_LOCAL,        // eFreeEventMemory: the proxy frees its own copy; nothing crosses
};

enum { MAX_OPERATION_PARAMS = 4 };

struct OperationRow {
  uint16_t code;     // the request frame's code
  const char* name;  // the export's name
  OperationRoute route;
  uint8_t arity;
  ParamKind params[MAX_OPERATION_PARAMS];
};

// X-macro of the rows: OPERATION(name, route, param kinds...), in the order of service_api.h. A code
// is the row's position, from 1, and never changes meaning within one build of proxy and host.
#define SERVICEHOST_OPERATIONS(OPERATION)                                                       \
  OPERATION(eOpenApi, ROUTE_OPEN, PARAM_WINDOW, PARAM_INT_INOUT)                                \
  OPERATION(eCloseApi, ROUTE_CLOSE)                                                             \
  OPERATION(eFreeEventMemory, ROUTE_LOCAL, PARAM_NONE)                                          \
  OPERATION(eCloseInterface, ROUTE_FORWARD, PARAM_INT)                                          \
  OPERATION(eDisableTransmitter, ROUTE_FORWARD, PARAM_INT)                                      \
  OPERATION(eEnableTransmitter, ROUTE_FORWARD, PARAM_INT)                                       \
  OPERATION(eGetBatteryMode, ROUTE_FORWARD, PARAM_INT)                                          \
  OPERATION(eGetBatteryStrength, ROUTE_FORWARD, PARAM_INT)                                      \
  OPERATION(eGetNetworkSpecific, ROUTE_FORWARD, PARAM_INT)                                      \
  OPERATION(eGetNetworkStatus, ROUTE_FORWARD, PARAM_INT)                                        \
  OPERATION(eGetRFModemStatistics, ROUTE_FORWARD, PARAM_INT)                                    \
  OPERATION(eGetRFModemStatus, ROUTE_FORWARD, PARAM_INT)                                        \
  OPERATION(eGetSignalQuality, ROUTE_FORWARD, PARAM_INT)                                        \
  OPERATION(eGetSignalStrength, ROUTE_FORWARD, PARAM_INT)                                       \
  OPERATION(eResetStatistics, ROUTE_FORWARD, PARAM_INT)                                         \
  OPERATION(eResumeInterface, ROUTE_FORWARD, PARAM_INT)                                         \
  OPERATION(eSendRedialMessage, ROUTE_FORWARD, PARAM_INT)                                       \
  OPERATION(eSetActiveInterface, ROUTE_FORWARD, PARAM_INT)                                      \
  OPERATION(eSuspendInterface, ROUTE_FORWARD, PARAM_INT)                                        \
  OPERATION(eSetBatteryMode, ROUTE_FORWARD, PARAM_INT, PARAM_INT)                               \
  OPERATION(eGetNetworkCapabilities, ROUTE_FORWARD, PARAM_INT)                                  \
  OPERATION(eGetConnectionInfo, ROUTE_FORWARD)                                                  \
  OPERATION(eLogoff, ROUTE_FORWARD)                                                             \
  OPERATION(eShutdown, ROUTE_FORWARD)                                                           \
  OPERATION(eGetActiveInterface, ROUTE_FORWARD, PARAM_INT_INOUT)                                \
  OPERATION(eGetAllInterfaceHandles, ROUTE_FORWARD, PARAM_INT_INOUT, PARAM_HANDLE_LIST)         \
  OPERATION(eGetStatistics, ROUTE_FORWARD, PARAM_INT, PARAM_STATISTICS)                         \
  OPERATION(eOpenInterface, ROUTE_FORWARD, PARAM_TEXT, PARAM_TEXT, PARAM_INT_INOUT)             \
  OPERATION(eUseAdapter, ROUTE_FORWARD, PARAM_INT, PARAM_TEXT)                                  \
  OPERATION(eAuthenticate, ROUTE_FORWARD, PARAM_TEXT, PARAM_TEXT)                               \
  OPERATION(eChangePassword, ROUTE_FORWARD, PARAM_TEXT, PARAM_TEXT)                             \
  OPERATION(eLogon, ROUTE_FORWARD, PARAM_TEXT, PARAM_TEXT, PARAM_TEXT, PARAM_TEXT)              \
  OPERATION(eGetConnectionNames, ROUTE_FORWARD, PARAM_NAMES, PARAM_CAPACITY)                    \
  OPERATION(eGetInterfaceNames, ROUTE_FORWARD, PARAM_TEXT, PARAM_NAMES, PARAM_CAPACITY)

enum OperationCode : uint16_t {
  OPERATION_CODE_NONE = 0,
#define SERVICEHOST_OPERATION_CODE(name, ...) OP_##name,
  SERVICEHOST_OPERATIONS(SERVICEHOST_OPERATION_CODE)
#undef SERVICEHOST_OPERATION_CODE
  OPERATION_CODE_END
};

// Every row, in order of code; the row of a code, null for a code without one.
const OperationRow* Operations(size_t* count);
const OperationRow* FindOperation(uint16_t code);

}  // namespace servicehost

#endif  // SERVICEHOST_CHANNEL_OPERATIONS_H
