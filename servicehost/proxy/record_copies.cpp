#include "record_copies.h"

#include <string.h>

namespace servicehost {

void* RecordCopies::Make(const uint8_t* bytes, size_t length) {
  uint8_t* copy = new uint8_t[length];
  memcpy(copy, bytes, length);
  std::lock_guard<std::mutex> lock(mutex_);
  live_.insert(copy);
  ++counts_.copied;
  ++counts_.outstanding;
  return copy;
}

void RecordCopies::Drop(void* copy) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (live_.erase(copy) == 0) return;
  delete[] static_cast<uint8_t*>(copy);
  ++counts_.dropped;
  --counts_.outstanding;
}

bool RecordCopies::Free(void* address) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (live_.erase(address) == 0) {
    ++counts_.unknown_frees;
    return false;
  }
  delete[] static_cast<uint8_t*>(address);
  ++counts_.freed;
  --counts_.outstanding;
  return true;
}

lumapihost_record_counts RecordCopies::Counts() {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

}  // namespace servicehost
