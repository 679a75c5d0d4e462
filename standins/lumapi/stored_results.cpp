#include "stored_results.h"

#include <algorithm>

namespace lumapi_standin {

void StoredResults::SetActiveHandle(int handle, bool store) {
  std::lock_guard<std::mutex> lock(mutex_);
  activeHandle_ = handle;
  storeActive_ = store;
}

void StoredResults::SetOpenInterfaceHandle(int handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  openHandle_ = handle;
  storeOpen_ = true;
}

void StoredResults::SetHandleList(const int* handles, int count, int reportedCount) {
  std::lock_guard<std::mutex> lock(mutex_);
  handles_.clear();
  if (handles != nullptr && count > 0) handles_.assign(handles, handles + count);
  reportedCount_ = reportedCount;
}

void StoredResults::SetStatistics(const int32_t values[6], bool store) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (values != nullptr) std::copy(values, values + 6, statistics_);
  storeStatistics_ = store && values != nullptr;
}

void StoredResults::SetNames(int request, const uint16_t* text, int units) {
  if (request != 1 && request != 2) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Names& names = names_[request - 1];
  names.set = true;
  names.units.clear();
  if (text != nullptr && units > 0) names.units.assign(text, text + units);
}

void StoredResults::WriteActiveHandle(int* handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (storeActive_ && handle != nullptr) *handle = activeHandle_;
}

void StoredResults::WriteOpenInterfaceHandle(int* handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (storeOpen_ && handle != nullptr) *handle = openHandle_;
}

void StoredResults::WriteHandleList(int* count, int* handles) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int written = std::min(static_cast<int>(handles_.size()), static_cast<int>(HANDLE_LIST_CAPACITY));
  if (handles != nullptr) std::copy(handles_.begin(), handles_.begin() + written, handles);
  if (count != nullptr) *count = reportedCount_;
}

void StoredResults::WriteStatistics(StatisticsRecord* record) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!storeStatistics_ || record == nullptr) return;
  record->bytesSent = statistics_[0];
  record->bytesReceived = statistics_[1];
  record->pktsSent = statistics_[2];
  record->pktsReceived = statistics_[3];
  record->reserved1 = statistics_[4];
  record->connectTime = statistics_[5];
}

// A native asks at most twice, the second time only after a 35: so a names call that follows a 35 is the
// second request of its native, and every other names call is a first one.
void StoredResults::WriteNames(WCHAR* buffer, int capacity, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Names& names = names_[lastNamesTooSmall_ ? 1 : 0];
  lastNamesTooSmall_ = status == STATUS_NAMES_BUFFER_TOO_SMALL;
  if (!names.set || buffer == nullptr || capacity <= 0) return;
  const size_t copied = std::min(names.units.size(), static_cast<size_t>(capacity));
  for (size_t i = 0; i < copied; ++i) buffer[i] = static_cast<WCHAR>(names.units[i]);
}

void StoredResults::NoteHandleCountGiven(const int* count) {
  std::lock_guard<std::mutex> lock(mutex_);
  handleCountGiven_ = count != nullptr ? *count : 0;
}

int StoredResults::HandleCountGiven() {
  std::lock_guard<std::mutex> lock(mutex_);
  return handleCountGiven_;
}

void StoredResults::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  storeActive_ = false;
  activeHandle_ = 0;
  storeOpen_ = false;
  openHandle_ = 0;
  handles_.clear();
  reportedCount_ = 0;
  storeStatistics_ = false;
  std::fill(statistics_, statistics_ + 6, 0);
  names_[0] = Names();
  names_[1] = Names();
  lastNamesTooSmall_ = false;
  handleCountGiven_ = 0;
}

}  // namespace lumapi_standin
