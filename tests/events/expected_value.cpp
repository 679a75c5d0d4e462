#include "expected_value.h"

#include <stdio.h>

using fakejvm::CallRecord;
using fakejvm::Value;

std::string Printable(const std::u16string& units) {
  std::string out;
  for (char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7F) {
      out += static_cast<char>(unit);
    } else {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      out += escape;
    }
  }
  return "\"" + out + "\"";
}

ExpectedValue ExpectedValue::Primitive(const Value& value) {
  ExpectedValue e;
  e.kind_ = Kind::Primitive;
  e.primitive_ = value;
  return e;
}

ExpectedValue ExpectedValue::Text(const std::u16string& units) {
  ExpectedValue e;
  e.kind_ = Kind::Text;
  e.text_ = units;
  return e;
}

ExpectedValue ExpectedValue::ByteArray(const std::vector<uint8_t>& bytes) {
  ExpectedValue e;
  e.kind_ = Kind::ByteArray;
  e.bytes_ = bytes;
  return e;
}

ExpectedValue ExpectedValue::TextArray(const std::vector<std::u16string>& texts) {
  ExpectedValue e;
  e.kind_ = Kind::TextArray;
  e.texts_ = texts;
  return e;
}

ExpectedValue ExpectedValue::Object(const ValueClass& cls, const std::vector<ExpectedValue>& constructorArguments) {
  ExpectedValue e;
  e.kind_ = Kind::Object;
  e.class_ = cls;
  e.fields_ = constructorArguments;
  return e;
}

namespace {

::testing::AssertionResult IsString(const Value& actual, const std::u16string& expected) {
  if (!actual.isObject() || actual.isNull() || !actual.asObject().isString()) {
    return ::testing::AssertionFailure() << "expected the String " << Printable(expected) << ", got "
                                         << actual.describe();
  }
  const std::u16string units = actual.asObject().chars();
  if (units != expected) {
    return ::testing::AssertionFailure() << "expected the String " << Printable(expected) << " ("
                                         << expected.size() << " units), got " << Printable(units) << " ("
                                         << units.size() << " units)";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult ExpectedValue::Check(const Value& actual, const std::vector<CallRecord>& calls) const {
  switch (kind_) {
    case Kind::Primitive:
      if (actual == primitive_) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "expected " << primitive_.describe() << ", got " << actual.describe();
    case Kind::Text:
      return IsString(actual, text_);
    case Kind::ByteArray: {
      if (actual.isNull() || !actual.isObject() || actual.asObject().className() != "[B") {
        return ::testing::AssertionFailure() << "expected a byte[], got " << actual.describe();
      }
      const std::vector<jbyte> got = actual.asObject().bytes();
      if (got.size() != bytes_.size()) {
        return ::testing::AssertionFailure() << "expected a byte[" << bytes_.size() << "], got a byte[" << got.size()
                                             << "]";
      }
      for (size_t i = 0; i < got.size(); ++i) {
        if (static_cast<uint8_t>(got[i]) != bytes_[i]) {
          return ::testing::AssertionFailure() << "byte " << i << ": expected " << int(bytes_[i]) << ", got "
                                               << int(static_cast<uint8_t>(got[i]));
        }
      }
      return ::testing::AssertionSuccess();
    }
    case Kind::TextArray: {
      if (actual.isNull() || !actual.isObject() || actual.asObject().className() != "[Ljava/lang/String;") {
        return ::testing::AssertionFailure() << "expected a String[], got " << actual.describe();
      }
      const std::vector<fakejvm::Object> elements = actual.asObject().elements();
      if (elements.size() != texts_.size()) {
        return ::testing::AssertionFailure() << "expected a String[" << texts_.size() << "], got a String["
                                             << elements.size() << "]";
      }
      for (size_t i = 0; i < elements.size(); ++i) {
        const ::testing::AssertionResult element = IsString(Value(elements[i]), texts_[i]);
        if (!element) return ::testing::AssertionFailure() << "element " << i << ": " << element.message();
      }
      return ::testing::AssertionSuccess();
    }
    case Kind::Object: {
      if (actual.isNull() || !actual.isObject() || actual.asObject().className() != class_.name) {
        return ::testing::AssertionFailure() << "expected a new " << class_.name << ", got " << actual.describe();
      }
      const CallRecord* made = nullptr;
      for (const CallRecord& call : calls) {
        if (call.method == "<init>" && call.self == actual.asObject()) made = &call;
      }
      if (made == nullptr) {
        return ::testing::AssertionFailure() << "no constructor call made " << actual.describe();
      }
      if (made->signature != class_.constructor) {
        return ::testing::AssertionFailure() << class_.name << " made through " << made->signature;
      }
      return CheckArguments(class_.name + ".<init>", made->args, fields_, calls);
    }
  }
  return ::testing::AssertionFailure() << "unknown expectation";
}

::testing::AssertionResult CheckArguments(const std::string& what, const fakejvm::Args& actual,
                                          const std::vector<ExpectedValue>& expected,
                                          const std::vector<CallRecord>& calls) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << what << ": " << actual.size() << " arguments, expected "
                                         << expected.size();
  }
  for (size_t i = 0; i < actual.size(); ++i) {
    const ::testing::AssertionResult one = expected[i].Check(actual[i], calls);
    if (!one) return ::testing::AssertionFailure() << what << " argument " << i + 1 << ": " << one.message();
  }
  return ::testing::AssertionSuccess();
}
