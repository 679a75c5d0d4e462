// Kernel objects behind HANDLE values: events and threads, both waitable, and the process-wide
// table that maps handle values to them. An object lives while a handle or a user (a running
// thread) holds it, so a thread handle may be closed while the thread runs.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace win32emu {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

// A signalled/non-signalled state with manual or automatic reset.
class Waitable : public KernelObject {
 public:
  Waitable(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled) {}

  void Set();
  void Reset();
  // Waits up to `milliseconds` (INFINITE: no limit); true when the object was signalled. An
  // auto-reset object is reset by the wait that it releases.
  bool Wait(DWORD milliseconds);

 private:
  std::mutex mutex_;
  std::condition_variable signalledChanged_;
  const bool manualReset_;
  bool signalled_;
};

class EventObject : public Waitable {
 public:
  using Waitable::Waitable;
};

// Signalled when the thread has ended; the exit code is STILL_ACTIVE until then.
class ThreadObject : public Waitable {
 public:
  ThreadObject() : Waitable(true, false) {}
  void Finish(DWORD exitCode);
  DWORD ExitCode() const;

 private:
  mutable std::mutex mutex_;
  DWORD exitCode_ = STILL_ACTIVE;
};

class HandleTable {
 public:
  static HandleTable& Instance();

  HANDLE Insert(std::shared_ptr<KernelObject> object);
  std::shared_ptr<KernelObject> Find(HANDLE handle) const;
  bool Close(HANDLE handle);

  template <typename T>
  std::shared_ptr<T> FindAs(HANDLE handle) const {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects_;
  uintptr_t lastValue_ = 0;
};

}  // namespace win32emu
