#include "fakejvm/common_methods.h"

#include "misuse.h"

namespace fakejvm {

MethodImpl storeArgs(std::initializer_list<std::string> propertyNames) {
  std::vector<std::string> names(propertyNames);
  return [names](Env&, Object& self, const Args& args) {
    if (args.size() != names.size()) {
      detail::reportMisuse("storeArgs names " + std::to_string(names.size()) + " properties for " +
                           std::to_string(args.size()) + " arguments");
    }
    for (std::size_t i = 0; i < names.size() && i < args.size(); ++i) self.set(names[i], args[i]);
    return Value();
  };
}

MethodImpl getter(const std::string& propertyName) {
  return [propertyName](Env&, Object& self, const Args&) { return self.get(propertyName); };
}

MethodImpl setter(const std::string& propertyName) {
  return [propertyName](Env&, Object& self, const Args& args) {
    if (args.size() != 1) {
      detail::reportMisuse("setter of \"" + propertyName + "\" given " + std::to_string(args.size()) + " arguments");
      return Value();
    }
    self.set(propertyName, args[0]);
    return Value();
  };
}

MethodImpl throws(const std::string& className, const std::string& message) {
  return [className, message](Env& env, Object&, const Args&) {
    env.throwNew(className, message);
    return Value();
  };
}

}  // namespace fakejvm
