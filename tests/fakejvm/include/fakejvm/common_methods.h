// Ready-made method implementations for the usual shapes of small Java value classes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "fakejvm/class_builder.h"

namespace fakejvm {

// A constructor or method that stores its arguments, in order, as the named properties of self.
MethodImpl storeArgs(std::initializer_list<std::string> propertyNames);
// `return this.<name>;`
MethodImpl getter(const std::string& propertyName);
// `this.<name> = argument 1;`
MethodImpl setter(const std::string& propertyName);
// `throw new <className>(message);`
MethodImpl throws(const std::string& className, const std::string& message = std::string());

}  // namespace fakejvm
