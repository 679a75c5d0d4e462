#include "fake_api_classes.h"

#include "event_callbacks.h"

std::string OtherSignature(const std::string& signature) { return "(I" + signature.substr(1); }

namespace {

void DefineValueClass(fakejvm::Vm& vm, const ValueClass& cls, const ClassSetup& setup) {
  const auto change = setup.valueClasses.find(cls.name);
  const ValueClassChange how = change == setup.valueClasses.end() ? ValueClassChange() : change->second;
  switch (how.form) {
    case ValueClassForm::Normal: vm.defineClass(cls.name).constructor(cls.constructor); break;
    case ValueClassForm::Missing: break;
    case ValueClassForm::OtherConstructor: vm.defineClass(cls.name).constructor(how.otherConstructor); break;
    case ValueClassForm::ThrowingConstructor:
      vm.defineClass(cls.name).constructor(cls.constructor,
                                           fakejvm::throws("java/lang/IllegalStateException", "refused"));
      break;
  }
}

}  // namespace

void DefineApiClasses(fakejvm::Vm& vm, const ClassSetup& setup) {
  for (const ValueClass* cls : {&kConnectionInfo, &kNetworkCapabilities, &kNetworkStatus, &kNetworkAdapters}) {
    DefineValueClass(vm, *cls, setup);
  }
  fakejvm::ClassBuilder api = vm.defineClass(API_CLASS);
  for (const EventCallback& callback : EventCallbacks()) {
    if (setup.missingCallbacks.count(callback.code) != 0) continue;
    const bool other = setup.otherSignatureCallbacks.count(callback.code) != 0;
    api.method(callback.method, other ? OtherSignature(callback.signature) : callback.signature);
  }
}
