// A trace library loaded at run time by path, as the bridge loads it; freed when this goes.
#ifndef STANDINS_TEST_TRACE_LIBRARY_H
#define STANDINS_TEST_TRACE_LIBRARY_H

#include <windows.h>

class TraceLibrary {
 public:
  explicit TraceLibrary(const char* path) : module_(LoadLibraryA(path)) {}
  ~TraceLibrary() { Free(); }
  TraceLibrary(const TraceLibrary&) = delete;
  TraceLibrary& operator=(const TraceLibrary&) = delete;

  HMODULE module() const { return module_; }
  void* Find(const char* name) const {
    return module_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
  }
  // The entry `name` as a function of type Fn; null when it is not exported.
  template <typename Fn>
  Fn Entry(const char* name) const {
    return reinterpret_cast<Fn>(Find(name));
  }
  void Free() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

 private:
  HMODULE module_;
};

#endif  // STANDINS_TEST_TRACE_LIBRARY_H
