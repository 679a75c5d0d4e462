// The arguments of a JNI method call, read from a va_list or a jvalue array by the method's signature.
#pragma once

#include <jni.h>

#include <cstdarg>

#include "entry.h"

namespace fakejvm::detail {

class ArgSource {
 public:
  explicit ArgSource(const jvalue* array) : array_(array) {}
  explicit ArgSource(va_list* list) : list_(list) {}

  bool isList() const { return list_ != nullptr; }
  bool isNullArray() const { return !list_ && !array_; }
  // Argument `index` of type `kind`. From a va_list, boolean, byte, char and short arrive promoted
  // to int (the int read goes to `promoted`) and float as double.
  jvalue read(std::size_t index, char kind, jint& promoted);

 private:
  const jvalue* array_ = nullptr;
  va_list* list_ = nullptr;
};

// Reads and checks the arguments of a call of m: references must be valid and, where the parameter's
// class is known, of that class; promoted values must fit their type. False when a reference was bad.
bool readArgs(Entry& e, const MethodData& m, ArgSource source, Args& out);

}  // namespace fakejvm::detail
