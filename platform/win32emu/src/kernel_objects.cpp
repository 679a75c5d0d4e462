#include "kernel_objects.h"

#include <chrono>

namespace win32emu {

void Waitable::Set() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    signalled_ = true;
  }
  if (manualReset_) {
    signalledChanged_.notify_all();
  } else {
    signalledChanged_.notify_one();
  }
}

void Waitable::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  signalled_ = false;
}

bool Waitable::Wait(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto isSignalled = [this] { return signalled_; };
  if (milliseconds == INFINITE) {
    signalledChanged_.wait(lock, isSignalled);
  } else if (!signalledChanged_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSignalled)) {
    return false;
  }
  if (!manualReset_) signalled_ = false;
  return true;
}

void ThreadObject::Finish(DWORD exitCode) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    exitCode_ = exitCode;
  }
  Set();
}

DWORD ThreadObject::ExitCode() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return exitCode_;
}

HandleTable& HandleTable::Instance() {
  // Never destroyed: threads may still close handles while the process exits.
  static HandleTable* table = new HandleTable;
  return *table;
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Multiples of four like Windows' handles, never reused so that a closed handle stays invalid.
  lastValue_ += 4;
  HANDLE handle = reinterpret_cast<HANDLE>(0x100 + lastValue_);
  objects_.emplace(handle, std::move(object));
  return handle;
}

std::shared_ptr<KernelObject> HandleTable::Find(HANDLE handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = objects_.find(handle);
  return found == objects_.end() ? nullptr : found->second;
}

bool HandleTable::Close(HANDLE handle) {
  std::shared_ptr<KernelObject> released;  // destroyed after the lock is let go
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = objects_.find(handle);
  if (found == objects_.end()) return false;
  released = std::move(found->second);
  objects_.erase(found);
  return true;
}

}  // namespace win32emu
