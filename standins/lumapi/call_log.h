// The log of every call of a service operation, with its arguments and the caller's thread.
#ifndef LUMAPI_STANDIN_CALL_LOG_H
#define LUMAPI_STANDIN_CALL_LOG_H

#include <windows.h>

#include <initializer_list>
#include <mutex>
#include <vector>

#include "lumapi_control.h"

namespace lumapi_standin {

// One argument as the operation received it.
struct Argument {
  int kind;
  int64_t value;
  const WCHAR* text;  // only for LUMAPI_ARG_TEXT; may be null
};
inline Argument IntArg(int value) { return {LUMAPI_ARG_INT, value, nullptr}; }
inline Argument PointerArg(const void* pointer) {
  return {LUMAPI_ARG_POINTER, static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer)), nullptr};
}
inline Argument TextArg(const WCHAR* text) {
  return {LUMAPI_ARG_TEXT, static_cast<int64_t>(reinterpret_cast<uintptr_t>(text)), text};
}

class CallLog {
 public:
  // Logs a call on the calling thread; texts are copied up to their first zero unit. `operation` is one of
  // the stand-in's own names, a literal that outlives the log, so it is kept as it is.
  void Record(const char* operation, std::initializer_list<Argument> arguments);
  int Count();
  int CountOf(const char* operation);
  bool Get(int index, lumapi_call* out);
  void Reset();

 private:
  // Logging a call allocates nothing unless it carries a text, so that it costs little on the hand-back
  // path, which every event passes.
  struct Entry {
    const char* operation;
    int argc;  // as called; the first LUMAPI_MAX_ARGS are kept
    Argument arguments[LUMAPI_MAX_ARGS];
    std::vector<uint16_t> texts[LUMAPI_MAX_ARGS];  // zero-terminated copies; empty when no text
    uint32_t threadId;
  };
  std::mutex mutex_;
  // Moving an entry keeps its texts' buffers where they are, so the texts that Get handed out stay valid
  // while the vector grows.
  std::vector<Entry> entries_;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_CALL_LOG_H
