#include "obj.h"

namespace fakejvm::detail {

std::string MethodData::qualifiedName() const {
  return (holder ? holder->name : std::string("?")) + "." + name + signature;
}

bool ClassData::declaresConstructor() const {
  for (const auto& entry : methods) {
    if (entry.first.first == "<init>") return true;
  }
  return false;
}

const MethodData* ClassData::declared(const std::string& methodName, const std::string& signature) const {
  const auto it = methods.find({methodName, signature});
  return it == methods.end() ? nullptr : it->second.get();
}

bool isSubclass(const ClassData* sub, const ClassData* sup) {
  if (!sub || !sup) return false;
  if (sub == sup) return true;
  if (sub->isArray() && sup->isArray()) {
    if (sub->component && sup->component) return isSubclass(sub->component.get(), sup->component.get());
    return false;  // primitive arrays are only themselves
  }
  for (const ClassData* c = sub->super.get(); c; c = c->super.get()) {
    if (c == sup) return true;
  }
  return false;
}

}  // namespace fakejvm::detail
