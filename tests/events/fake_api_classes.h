// The Java classes an event reaches, defined in the fake virtual machine: an eWirelessAPI with the 36
// callbacks (each one only logged, with its arguments, by the virtual machine) and the four value
// classes, whose constructors are logged the same way. A setup can leave pieces out or change them.
#ifndef TESTS_EVENTS_FAKE_API_CLASSES_H
#define TESTS_EVENTS_FAKE_API_CLASSES_H

#include <stdint.h>

#include <map>
#include <set>
#include <string>

#include "fakejvm/fakejvm.h"

enum class ValueClassForm {
  Normal,
  Missing,              // no such class
  OtherConstructor,     // only a constructor of another signature
  ThrowingConstructor,  // the right constructor, which throws
};

struct ValueClassChange {
  ValueClassForm form = ValueClassForm::Normal;
  std::string otherConstructor;  // for OtherConstructor
};

struct ClassSetup {
  std::set<uint32_t> missingCallbacks;         // codes whose callback the class lacks
  std::set<uint32_t> otherSignatureCallbacks;  // codes whose callback has its name but another signature
  std::map<std::string, ValueClassChange> valueClasses;  // by class name; absent means Normal
};

// The signature a callback has under ClassSetup::otherSignatureCallbacks: one int more in front.
std::string OtherSignature(const std::string& signature);

void DefineApiClasses(fakejvm::Vm& vm, const ClassSetup& setup);

#endif  // TESTS_EVENTS_FAKE_API_CLASSES_H
