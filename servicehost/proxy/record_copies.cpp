#include "record_copies.h"

#include <string.h>

#include <algorithm>
#include <chrono>

namespace servicehost {

namespace {

constexpr size_t kGuardSize = 16;
constexpr uint8_t kGuardByte = 0xA5;
// A copy of a record of at most kSmallBlock - kGuardSize bytes (every plain and most other records)
// takes a block of this size, so that any block handed back serves any small record.
constexpr size_t kSmallBlock = 256;
constexpr size_t kMostKept = 4096;  // 1 MiB of blocks kept at most

size_t BlockSize(size_t length) { return length + kGuardSize <= kSmallBlock ? kSmallBlock : length + kGuardSize; }

}  // namespace

RecordCopies::~RecordCopies() {
  for (uint8_t* block : kept_) delete[] block;
  live_.ForEach([](const void* copy, Live&) { delete[] static_cast<const uint8_t*>(copy); });
}

void RecordCopies::Return(Blocks* blocks) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (uint8_t* block : *blocks) Dispose(block, 0);
  blocks->clear();
}

bool RecordCopies::GuardIntact(const void* copy, size_t length) {
  const uint8_t* guard = static_cast<const uint8_t*>(copy) + length;
  for (size_t i = 0; i < kGuardSize; ++i) {
    if (guard[i] != kGuardByte) return false;
  }
  return true;
}

void* RecordCopies::Make(const uint8_t* bytes, size_t length, uint64_t origin) {
  Prepared prepared = Prepare(bytes, length, origin, 0, nullptr);
  return Admit(&prepared, 1) == 1 ? prepared.copy : nullptr;
}

RecordCopies::Prepared RecordCopies::Prepare(const uint8_t* bytes, size_t length, uint64_t origin, uintptr_t tag,
                                             Blocks* blocks) {
  const size_t size = BlockSize(length);
  uint8_t* copy;
  if (size == kSmallBlock && blocks != nullptr && !blocks->empty()) {
    copy = blocks->back();
    blocks->pop_back();
  } else {
    copy = new uint8_t[size];
  }
  memcpy(copy, bytes, length);
  memset(copy + length, kGuardByte, kGuardSize);
  return Prepared{copy, length, origin, tag};
}

size_t RecordCopies::Admit(Prepared* run, size_t count, Blocks* blocks) {
  size_t admitted = 0;
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < count; ++i) {
    if (AdmitLocked(run[i])) run[admitted++] = run[i];
  }
  if (blocks != nullptr && blocks->empty()) blocks->swap(kept_);
  if (remembering_ && admitted != 0) arrived_.notify_all();
  return admitted;
}

bool RecordCopies::AdmitLocked(const Prepared& prepared) {
  if (prepared.length > maxOutstandingBytes_ - outstandingBytes_) {
    Dispose(prepared.copy, prepared.length);
    ++counts_.dropped;
    ++counts_.not_copied;
    if (!refusing_) noticeDue_ = true;
    refusing_ = true;
    return false;
  }
  outstandingBytes_ += prepared.length;
  size_t remembered = kNotRemembered;
  if (remembering_) {
    remembered = remembered_.size();
    Copy copy;
    copy.address = prepared.copy;
    remembered_.push_back(Remembered{prepared.origin, copy});
  }
  live_.Put(prepared.copy, Live{prepared.length, prepared.origin, remembered});
  ++counts_.copied;
  ++counts_.outstanding;
  return true;
}

void RecordCopies::Dispose(void* copy, size_t length) {
  if (BlockSize(length) == kSmallBlock && kept_.size() < kMostKept) {
    kept_.push_back(static_cast<uint8_t*>(copy));
  } else {
    delete[] static_cast<uint8_t*>(copy);
  }
}

void RecordCopies::Drop(void* copy) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Live* found = live_.Find(copy);
  if (found == nullptr) return;
  const Live live = *found;
  if (live.remembered != kNotRemembered) remembered_[live.remembered].copy.dropped = true;
  Release(live.length);
  live_.Remove(copy);
  Dispose(copy, live.length);
  ++counts_.dropped;
  --counts_.outstanding;
}

bool RecordCopies::Free(void* address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Live* found = live_.Find(address);
  if (found == nullptr) {
    ++counts_.unknown_frees;
    return false;
  }
  const Live live = *found;
  if (!GuardIntact(address, live.length)) ++damaged_;
  if (live.remembered != kNotRemembered) ++remembered_[live.remembered].copy.freed;
  Release(live.length);
  live_.Remove(address);
  Dispose(address, live.length);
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
  remembered_.clear();
  live_.ForEach([](const void*, Live& live) { live.remembered = kNotRemembered; });
  damaged_ = 0;
}

bool RecordCopies::CopyOf(uint64_t origin, int timeoutMs, Copy* copy) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The last copy made of the origin is its copy (the service may reuse an address).
  std::vector<Remembered>::reverse_iterator found;
  const bool came = arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0), [&] {
    found = std::find_if(remembered_.rbegin(), remembered_.rend(),
                         [origin](const Remembered& r) { return r.origin == origin; });
    return found != remembered_.rend();
  });
  if (came) *copy = found->copy;
  return came;
}

int RecordCopies::Damaged() {
  std::lock_guard<std::mutex> lock(mutex_);
  int damaged = damaged_;
  live_.ForEach([&damaged](const void* copy, Live& live) {
    if (!GuardIntact(copy, live.length)) ++damaged;
  });
  return damaged;
}

}  // namespace servicehost
