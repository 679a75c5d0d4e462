// The proxy's copies of event records, posted to the bridge's window: each made from the bytes the host
// sent and freed when the bridge hands it back. The proxy recognises its own copies by address; any
// other address handed back is counted and left alone. Behind each copy's bytes lie guard bytes, checked
// when it is handed back, so that a reader or writer that strays past a record's end shows here, as it
// would in the service's own records.
//
// For the tests' control functions, once asked to (RememberOrigins, at each reset of the stand-in's
// ledger), the copies also remember the service's record each came from (its address in the host), so
// that a record the stand-in in the host names by id can be followed to the copy the bridge saw. Only
// then does anything outlive a copy; the next RememberOrigins forgets it.
#ifndef SERVICEHOST_PROXY_RECORD_COPIES_H
#define SERVICEHOST_PROXY_RECORD_COPIES_H

#include <stddef.h>
#include <stdint.h>

#include <condition_variable>
#include <mutex>
#include <unordered_map>

#include "service_host_control.h"

namespace servicehost {

class RecordCopies {
 public:
  // `origin`: the service's record in the host that the bytes are a copy of.
  void* Make(const uint8_t* bytes, size_t length, uint64_t origin);
  // The copy was not posted: freed by the proxy itself.
  void Drop(void* copy);
  // The bridge handed back `address`: true when it was a copy, now freed.
  bool Free(void* address);
  lumapihost_record_counts Counts();

  // What became of the copy of a service record, while origins are remembered.
  struct Copy {
    const void* address = nullptr;
    int freed = 0;         // hand-backs by the bridge
    bool dropped = false;  // never posted to the bridge's window
  };
  // Forgets every remembered origin and the damaged count, and remembers origins from now on.
  void RememberOrigins();
  // The copy made of `origin`, waiting at most `timeoutMs` for it to arrive; false when none came.
  bool CopyOf(uint64_t origin, int timeoutMs, Copy* copy);
  // Copies whose guard bytes were overwritten, since the last RememberOrigins: those handed back and
  // those still out.
  int Damaged();

 private:
  struct Live {
    size_t length;
    uint64_t origin;
  };
  static bool GuardIntact(const void* copy, size_t length);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::unordered_map<void*, Live> live_;
  lumapihost_record_counts counts_{};
  bool remembering_ = false;
  std::unordered_map<uint64_t, Copy> origins_;
  int damaged_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_RECORD_COPIES_H
