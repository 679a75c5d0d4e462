// The proxy's copies of event records, posted to the bridge's window: each made from the bytes the host
// sent and freed when the bridge hands it back. The proxy recognises its own copies by address; any
// other address handed back is counted and left alone.
#ifndef SERVICEHOST_PROXY_RECORD_COPIES_H
#define SERVICEHOST_PROXY_RECORD_COPIES_H

#include <stddef.h>
#include <stdint.h>

#include <mutex>
#include <unordered_set>

#include "service_host_control.h"

namespace servicehost {

class RecordCopies {
 public:
  void* Make(const uint8_t* bytes, size_t length);
  // The copy was not posted: freed by the proxy itself.
  void Drop(void* copy);
  // The bridge handed back `address`: true when it was a copy, now freed.
  bool Free(void* address);
  lumapihost_record_counts Counts();

 private:
  std::mutex mutex_;
  std::unordered_set<void*> live_;
  lumapihost_record_counts counts_{};
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_RECORD_COPIES_H
