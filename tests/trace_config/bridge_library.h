// lumapij loaded as a JVM loads it: LoadLibraryA, then its exports looked up by their undecorated JNI
// names. JNI_OnLoad and JNI_OnUnload are called only when a test calls them, so a test can also load the
// library the way a program other than a JVM would.
#ifndef LUMAPIJ_TESTS_TRACE_CONFIG_BRIDGE_LIBRARY_H
#define LUMAPIJ_TESTS_TRACE_CONFIG_BRIDGE_LIBRARY_H

#include <jni.h>
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

namespace trace_config {

class BridgeLibrary {
 public:
  // Loads the library at `path`; fails when it does not load or lacks JNI_OnLoad or JNI_OnUnload.
  ::testing::AssertionResult Load(const std::string& path);

  // The JVM's calls after loading and before unloading the library.
  jint OnLoad(JavaVM* vm) const;
  void OnUnload(JavaVM* vm) const;

  // The export `name`, or null.
  FARPROC Export(const std::string& name) const;

  // Gives back the reference that Load took.
  ::testing::AssertionResult Free();

  HMODULE module() const { return module_; }

 private:
  typedef jint(JNICALL* OnLoadFn)(JavaVM*, void*);
  typedef void(JNICALL* OnUnloadFn)(JavaVM*, void*);

  HMODULE module_ = nullptr;
  OnLoadFn onLoad_ = nullptr;
  OnUnloadFn onUnload_ = nullptr;
};

}  // namespace trace_config

#endif  // LUMAPIJ_TESTS_TRACE_CONFIG_BRIDGE_LIBRARY_H
