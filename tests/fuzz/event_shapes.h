// The shape of every event the service sends: its type code, the Java callback it reaches and that
// callback's signature, as the service and the Java class agree on them; and the value classes that the
// object events build. Shared by the fuzz target and the soak tests, which define these classes in the
// fake virtual machine.
#ifndef LUMAPIJ_TESTS_FUZZ_EVENT_SHAPES_H
#define LUMAPIJ_TESTS_FUZZ_EVENT_SHAPES_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fakejvm/fakejvm.h"

namespace record_fuzz {

constexpr char kApiClass[] = "com/Korvex/Airvane/API/eWirelessAPI";

struct EventShape {
  uint32_t code;
  const char* callback;   // fire_eMsg_<Name>
  const char* signature;  // JNI signature of the callback
};

// The 36 events that reach Java, in ascending order of code.
const std::vector<EventShape>& EventShapes();

// Type codes of the event range that have no event, and codes just outside the range.
const std::vector<uint32_t>& CodesWithoutEvent();

// What every callback does besides being logged by the virtual machine (when logging is on).
using CallbackBody =
    std::function<void(const EventShape&, fakejvm::Env&, fakejvm::Object& self, const fakejvm::Args&)>;

// The shape of the event of `code`, or null for a code without an event.
const EventShape* FindShape(uint32_t code);

// Defines the four value classes with the constructors the object events use, each storing its
// arguments.
void DefineValueClasses(fakejvm::Vm& vm);

// Defines class `name` (a subclass of `superName`) with every callback, each running `body` when given.
void DefineCallbacks(fakejvm::Vm& vm, const std::string& name, const std::string& superName,
                     const CallbackBody& body = CallbackBody());

// The value classes, and eWirelessAPI with every callback.
void DefineApiClasses(fakejvm::Vm& vm, const CallbackBody& body = CallbackBody());

}  // namespace record_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_EVENT_SHAPES_H
