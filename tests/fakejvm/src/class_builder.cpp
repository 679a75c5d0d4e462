#include "fakejvm/class_builder.h"

#include "misuse.h"
#include "state.h"

namespace fakejvm {

const std::string& ClassBuilder::name() const { return cls_->name; }

ClassBuilder& ClassBuilder::add(const std::string& name, const std::string& signature, MethodImpl impl,
                                bool isStatic) {
  detail::MethodSignature parsed;
  if (!detail::parseMethodSignature(signature, parsed)) {
    detail::reportMisuse("bad method signature \"" + signature + "\" for " + cls_->name + "." + name);
    return *this;
  }
  if (name == "<init>" && isStatic) {
    detail::reportMisuse("a constructor is not static: " + cls_->name + ".<init>" + signature);
    return *this;
  }
  if (name == "<init>" && parsed.result.kind != 'V') {
    detail::reportMisuse("a constructor returns void: " + cls_->name + ".<init>" + signature);
    return *this;
  }
  std::lock_guard<std::mutex> lock(state_->mu);
  state_->addMethod(*cls_, name, signature, std::move(impl), isStatic);
  return *this;
}

}  // namespace fakejvm
