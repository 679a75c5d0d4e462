// The proxy's copies of event records, posted to the bridge's window: each made from the bytes the host
// sent and freed when the bridge hands it back. The proxy recognises its own copies by address; any
// other address handed back is counted and left alone. Behind each copy's bytes lie guard bytes, checked
// when it is handed back, so that a reader or writer that strays past a record's end shows here, as it
// would in the service's own records.
//
// The bytes of copies outstanding (made and not yet handed back) are bounded: past the bound a record is
// not copied and so never posted (the host already handed the service's record back), and it is counted
// as dropped. A bridge that stops handing records back thus costs at most the bound, not the memory of
// the process.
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
  static constexpr size_t kDefaultMaxOutstandingBytes = size_t{16} << 20;
  explicit RecordCopies(size_t maxOutstandingBytes = kDefaultMaxOutstandingBytes)
      : maxOutstandingBytes_(maxOutstandingBytes) {}

  // `origin`: the service's record in the host that the bytes are a copy of. Null, the record counted as
  // dropped, when the copy would take the copies outstanding past the bound.
  void* Make(const uint8_t* bytes, size_t length, uint64_t origin);
  // True once for each run of refusals: at the first record refused since the copies outstanding were
  // last below half the bound. The caller says it where a person reads it.
  bool TakeOverflowNotice();
  size_t OutstandingBytes();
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
  void Release(size_t length);  // under mutex_: a copy of `length` bytes is no longer out

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::unordered_map<void*, Live> live_;
  const size_t maxOutstandingBytes_;
  lumapihost_record_counts counts_{};
  size_t outstandingBytes_ = 0;
  bool refusing_ = false;       // a run of refusals has begun and the copies have not fallen below half
  bool noticeDue_ = false;      // its first refusal is not said yet
  bool remembering_ = false;
  std::unordered_map<uint64_t, Copy> origins_;
  int damaged_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_RECORD_COPIES_H
