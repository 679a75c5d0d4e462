#include "record_ledger.h"

#include <string.h>

#include <chrono>

namespace lumapi_standin {

namespace {

// Bytes behind every record's data; a reader or writer that strays past the record's end shows here.
constexpr size_t kGuardSize = 16;
constexpr unsigned char kGuardByte = 0xA5;

}  // namespace

RecordLedger::NewRecord RecordLedger::Create(const void* bytes, size_t size) {
  Record record;
  record.memory.reset(new unsigned char[size + kGuardSize]);
  if (size > 0 && bytes != nullptr) memcpy(record.memory.get(), bytes, size);
  memset(record.memory.get() + size, kGuardByte, kGuardSize);
  record.size = size;
  record.posted = true;
  record.freed = 0;
  void* address = record.memory.get();

  std::lock_guard<std::mutex> lock(mutex_);
  records_.push_back(std::move(record));
  const int id = static_cast<int>(records_.size());
  idByAddress_.Put(address, id);
  return {id, address};
}

void RecordLedger::Withdraw(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id < 1 || static_cast<size_t>(id) > records_.size()) return;
  Record& record = records_[static_cast<size_t>(id) - 1];
  record.posted = false;  // its memory stays until the reset, so its address is no other record's
  changed_.notify_all();
}

void RecordLedger::HandBack(const void* address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int* found = idByAddress_.Find(address);
  const int id = found != nullptr ? *found : 0;
  Record* record = id != 0 ? &records_[static_cast<size_t>(id) - 1] : nullptr;
  if (record != nullptr && record->posted) {
    ++record->freed;
  } else {
    ++unknownFrees_;  // never a record, or one whose post failed
  }
  changed_.notify_all();
}

const RecordLedger::Record* RecordLedger::Find(int id) const {
  if (id < 1 || static_cast<size_t>(id) > records_.size()) return nullptr;
  const Record& record = records_[static_cast<size_t>(id) - 1];
  return record.posted ? &record : nullptr;
}

int RecordLedger::FreedCount(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Record* record = Find(id);
  return record != nullptr ? record->freed : -1;
}

const void* RecordLedger::Address(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Record* record = Find(id);
  return record != nullptr ? record->memory.get() : nullptr;
}

lumapi_ledger RecordLedger::Summary() {
  std::lock_guard<std::mutex> lock(mutex_);
  lumapi_ledger summary{};
  for (const Record& record : records_) {
    if (!record.posted) continue;
    ++summary.posted;
    if (record.freed == 0) ++summary.never_freed;
    if (record.freed == 1) ++summary.freed_once;
    if (record.freed > 1) ++summary.freed_more;
  }
  summary.unknown_frees = unknownFrees_;
  return summary;
}

int RecordLedger::DamagedCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  int damaged = 0;
  for (const Record& record : records_) {
    const unsigned char* guard = record.memory.get() + record.size;
    for (size_t i = 0; i < kGuardSize; ++i) {
      if (guard[i] != kGuardByte) {
        ++damaged;
        break;
      }
    }
  }
  return damaged;
}

bool RecordLedger::NoneOutstanding() const {
  for (const Record& record : records_) {
    if (record.posted && record.freed == 0) return false;
  }
  return true;
}

bool RecordLedger::WaitAllFreed(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto limit = std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  return changed_.wait_for(lock, limit, [this] { return NoneOutstanding(); });
}

void RecordLedger::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.clear();
  idByAddress_.Clear();
  unknownFrees_ = 0;
  changed_.notify_all();
}

}  // namespace lumapi_standin
