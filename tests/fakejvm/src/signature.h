// JNI type descriptors and method signatures: "(ILjava/lang/String;[B)V".
#pragma once

#include <string>
#include <vector>

namespace fakejvm::detail {

// One type of a signature. kind is the primitive letter (Z B C S I J F D V), 'L' for a class type
// (className "java/lang/String") or '[' for an array type (className is the descriptor, "[B").
struct TypeDesc {
  char kind = 'V';
  std::string className;

  bool isReference() const { return kind == 'L' || kind == '['; }
  // "int", "java/lang/String", "[B": for messages.
  std::string readable() const;
};

struct MethodSignature {
  std::vector<TypeDesc> params;
  TypeDesc result;
};

// False for anything that is not a well-formed method signature.
bool parseMethodSignature(const std::string& text, MethodSignature& out);

// The class name of an array whose elements are of the given class: "[Ljava/lang/String;".
std::string arrayClassName(const std::string& elementClassName);

}  // namespace fakejvm::detail
