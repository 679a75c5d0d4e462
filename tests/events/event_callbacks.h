// The 36 callbacks an eWirelessAPI object must have, as a Java developer sees them: for each type code
// the method's name and JNI signature, and the line traced when the event cannot reach it.
#ifndef TESTS_EVENTS_EVENT_CALLBACKS_H
#define TESTS_EVENTS_EVENT_CALLBACKS_H

#include <stdint.h>

#include <string>
#include <vector>

struct EventCallback {
  uint32_t code;
  std::string method;       // fire_eMsg_<Name>
  std::string signature;    // JNI signature
  std::string failureText;  // "API Failed firing eMsg_<Name>."
};

const std::vector<EventCallback>& EventCallbacks();
// The callback of `code`; fails the test (and returns a blank one) when the code has none.
const EventCallback& CallbackOf(uint32_t code);

// The value classes the bridge builds, with the constructors it must use.
struct ValueClass {
  std::string name;  // com/Korvex/Airvane/API/...
  std::string constructor;
};
extern const ValueClass kConnectionInfo;
extern const ValueClass kNetworkCapabilities;
extern const ValueClass kNetworkStatus;
extern const ValueClass kNetworkAdapters;

#define API_CLASS "com/Korvex/Airvane/API/eWirelessAPI"

#endif  // TESTS_EVENTS_EVENT_CALLBACKS_H
