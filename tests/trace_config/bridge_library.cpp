#include "bridge_library.h"

namespace trace_config {

::testing::AssertionResult BridgeLibrary::Load(const std::string& path) {
  module_ = LoadLibraryA(path.c_str());
  if (module_ == nullptr) return ::testing::AssertionFailure() << path << " did not load";
  onLoad_ = reinterpret_cast<OnLoadFn>(reinterpret_cast<void*>(Export("JNI_OnLoad")));
  onUnload_ = reinterpret_cast<OnUnloadFn>(reinterpret_cast<void*>(Export("JNI_OnUnload")));
  if (onLoad_ == nullptr || onUnload_ == nullptr) {
    return ::testing::AssertionFailure() << path << " lacks JNI_OnLoad or JNI_OnUnload";
  }
  return ::testing::AssertionSuccess();
}

jint BridgeLibrary::OnLoad(JavaVM* vm) const { return onLoad_ != nullptr ? onLoad_(vm, nullptr) : JNI_ERR; }

void BridgeLibrary::OnUnload(JavaVM* vm) const {
  if (onUnload_ != nullptr) onUnload_(vm, nullptr);
}

FARPROC BridgeLibrary::Export(const std::string& name) const {
  return module_ != nullptr ? GetProcAddress(module_, name.c_str()) : nullptr;
}

::testing::AssertionResult BridgeLibrary::Free() {
  if (module_ == nullptr) return ::testing::AssertionFailure() << "the bridge is not loaded";
  const BOOL freed = FreeLibrary(module_);
  module_ = nullptr;
  onLoad_ = nullptr;
  onUnload_ = nullptr;
  if (!freed) return ::testing::AssertionFailure() << "FreeLibrary failed";
  return ::testing::AssertionSuccess();
}

}  // namespace trace_config
