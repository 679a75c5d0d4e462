#include "record_copies.h"

#include <string.h>

#include <chrono>

namespace servicehost {

namespace {

constexpr size_t kGuardSize = 16;
constexpr uint8_t kGuardByte = 0xA5;

}  // namespace

bool RecordCopies::GuardIntact(const void* copy, size_t length) {
  const uint8_t* guard = static_cast<const uint8_t*>(copy) + length;
  for (size_t i = 0; i < kGuardSize; ++i) {
    if (guard[i] != kGuardByte) return false;
  }
  return true;
}

void* RecordCopies::Make(const uint8_t* bytes, size_t length, uint64_t origin) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (length > maxOutstandingBytes_ - outstandingBytes_) {
      ++counts_.dropped;
      ++counts_.not_copied;
      if (!refusing_) noticeDue_ = true;
      refusing_ = true;
      return nullptr;
    }
    // Reserved before the copy is made, so that threads making copies at once stay within the bound.
    outstandingBytes_ += length;
  }
  uint8_t* copy = new uint8_t[length + kGuardSize];
  memcpy(copy, bytes, length);
  memset(copy + length, kGuardByte, kGuardSize);
  std::lock_guard<std::mutex> lock(mutex_);
  live_[copy] = Live{length, origin};
  ++counts_.copied;
  ++counts_.outstanding;
  if (remembering_) {
    Copy& remembered = origins_[origin];
    remembered = Copy{};
    remembered.address = copy;
    arrived_.notify_all();
  }
  return copy;
}

void RecordCopies::Drop(void* copy) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = live_.find(copy);
  if (found == live_.end()) return;
  if (remembering_) {
    const auto remembered = origins_.find(found->second.origin);
    if (remembered != origins_.end() && remembered->second.address == copy) remembered->second.dropped = true;
  }
  Release(found->second.length);
  live_.erase(found);
  delete[] static_cast<uint8_t*>(copy);
  ++counts_.dropped;
  --counts_.outstanding;
}

bool RecordCopies::Free(void* address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = live_.find(address);
  if (found == live_.end()) {
    ++counts_.unknown_frees;
    return false;
  }
  if (!GuardIntact(address, found->second.length)) ++damaged_;
  if (remembering_) {
    const auto remembered = origins_.find(found->second.origin);
    if (remembered != origins_.end() && remembered->second.address == address) ++remembered->second.freed;
  }
  Release(found->second.length);
  live_.erase(found);
  delete[] static_cast<uint8_t*>(address);
  ++counts_.freed;
  --counts_.outstanding;
  return true;
}

void RecordCopies::Release(size_t length) {
  outstandingBytes_ -= length;
  if (outstandingBytes_ < maxOutstandingBytes_ / 2) refusing_ = false;
}

bool RecordCopies::TakeOverflowNotice() {
  std::lock_guard<std::mutex> lock(mutex_);
  const bool due = noticeDue_;
  noticeDue_ = false;
  return due;
}

size_t RecordCopies::OutstandingBytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return outstandingBytes_;
}

lumapihost_record_counts RecordCopies::Counts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

void RecordCopies::RememberOrigins() {
  std::lock_guard<std::mutex> lock(mutex_);
  remembering_ = true;
  origins_.clear();
  damaged_ = 0;
}

bool RecordCopies::CopyOf(uint64_t origin, int timeoutMs, Copy* copy) {
  std::unique_lock<std::mutex> lock(mutex_);
  const bool came = arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0),
                                      [&] { return origins_.count(origin) != 0; });
  if (came) *copy = origins_[origin];
  return came;
}

int RecordCopies::Damaged() {
  std::lock_guard<std::mutex> lock(mutex_);
  int damaged = damaged_;
  for (const auto& entry : live_) {
    if (!GuardIntact(entry.first, entry.second.length)) ++damaged;
  }
  return damaged;
}

}  // namespace servicehost
