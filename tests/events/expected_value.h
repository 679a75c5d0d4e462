// What one argument of a Java callback (or of a value object's constructor) should be, and the check of
// a value the fake virtual machine recorded against it.
#ifndef TESTS_EVENTS_EXPECTED_VALUE_H
#define TESTS_EVENTS_EXPECTED_VALUE_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "event_callbacks.h"
#include "fakejvm/fakejvm.h"

class ExpectedValue {
 public:
  static ExpectedValue Primitive(const fakejvm::Value& value);
  static ExpectedValue Text(const std::u16string& units);
  static ExpectedValue ByteArray(const std::vector<uint8_t>& bytes);
  static ExpectedValue TextArray(const std::vector<std::u16string>& texts);
  // A new object of `cls`, made through its constructor with these arguments.
  static ExpectedValue Object(const ValueClass& cls, const std::vector<ExpectedValue>& constructorArguments);

  bool IsObject() const { return kind_ == Kind::Object; }

  // Checks `actual`. `calls` is the virtual machine's log, where a value object's constructor call is.
  ::testing::AssertionResult Check(const fakejvm::Value& actual, const std::vector<fakejvm::CallRecord>& calls) const;

 private:
  enum class Kind { Primitive, Text, ByteArray, TextArray, Object };
  Kind kind_ = Kind::Primitive;
  fakejvm::Value primitive_;
  std::u16string text_;
  std::vector<uint8_t> bytes_;
  std::vector<std::u16string> texts_;
  ValueClass class_;
  std::vector<ExpectedValue> fields_;
};

// Checks a list of arguments, each against its expectation; `what` names the call in messages.
::testing::AssertionResult CheckArguments(const std::string& what, const fakejvm::Args& actual,
                                          const std::vector<ExpectedValue>& expected,
                                          const std::vector<fakejvm::CallRecord>& calls);

// Printable UTF-16 text for messages: ASCII as it is, every other unit as \uXXXX.
std::string Printable(const std::u16string& units);

#endif  // TESTS_EVENTS_EXPECTED_VALUE_H
