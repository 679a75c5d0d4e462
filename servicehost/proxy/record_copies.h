// The proxy's copies of event records, posted to the bridge's window: each made from the bytes the host
// sent and freed when the bridge hands it back. The proxy recognises its own copies by address; any
// other address handed back is counted and left alone. Behind each copy's bytes lie guard bytes, checked
// when it is handed back, so that a reader or writer that strays past a record's end shows here, as it
// would in the service's own records.
//
// The bytes of copies outstanding (admitted and not yet handed back) are bounded: past the bound a record is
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
#include <vector>

#include "common/address_table.h"
#include "service_host_control.h"

namespace servicehost {

class RecordCopies {
 public:
  static constexpr size_t kDefaultMaxOutstandingBytes = size_t{16} << 20;
  explicit RecordCopies(size_t maxOutstandingBytes = kDefaultMaxOutstandingBytes)
      : maxOutstandingBytes_(maxOutstandingBytes) {}
  RecordCopies(const RecordCopies&) = delete;
  RecordCopies& operator=(const RecordCopies&) = delete;
  ~RecordCopies();

  // `origin`: the service's record in the host that the bytes are a copy of. Null, the record counted as
  // dropped, when the copy would take the copies outstanding past the bound.
  void* Make(const uint8_t* bytes, size_t length, uint64_t origin);

  // A run of copies is made without the lock and admitted under it once, so that the thread making
  // copies and the one handing them back meet once a run rather than once a record. The blocks of small
  // copies handed back are kept and given to the maker at its next admission, so that neither thread
  // calls the allocator for a plain record (nor frees what the other allocated).
  struct Prepared {
    void* copy;
    size_t length;
    uint64_t origin;
    uintptr_t tag;  // the caller's own (the record's wParam)
  };
  // Blocks of small copies kept for one maker (a thread's own, filled by Admit).
  using Blocks = std::vector<uint8_t*>;
  // A copy with its guard bytes, not yet admitted: neither counted nor known. Takes a block from
  // `blocks` when the copy is small and there is one.
  static Prepared Prepare(const uint8_t* bytes, size_t length, uint64_t origin, uintptr_t tag, Blocks* blocks);
  // In order, under one lock: each copy that fits within the bound becomes one the bridge may hand back;
  // each other is freed and counted as dropped, as Make counts it. The admitted keep their order at the
  // front of `run`; their number is returned. `blocks`, when given and empty, takes the blocks kept.
  size_t Admit(Prepared* run, size_t count, Blocks* blocks = nullptr);
  // A maker that ends gives its blocks back (kept or freed).
  void Return(Blocks* blocks);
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
    size_t remembered;  // its entry in remembered_, or kNotRemembered
  };
  static constexpr size_t kNotRemembered = ~size_t{0};
  struct Remembered {
    uint64_t origin;
    Copy copy;
  };
  static bool GuardIntact(const void* copy, size_t length);
  // Under mutex_: one prepared copy admitted or refused (and freed).
  bool AdmitLocked(const Prepared& prepared);
  // Under mutex_: the copy's block kept for a maker when small and fewer than the most kept, else freed.
  void Dispose(void* copy, size_t length);
  void Release(size_t length);  // under mutex_: a copy of `length` bytes is no longer out

  std::mutex mutex_;
  std::condition_variable arrived_;
  AddressTable<Live> live_;
  const size_t maxOutstandingBytes_;
  lumapihost_record_counts counts_{};
  size_t outstandingBytes_ = 0;
  bool refusing_ = false;       // a run of refusals has begun and the copies have not fallen below half
  bool noticeDue_ = false;      // its first refusal is not said yet
  bool remembering_ = false;
  std::vector<Remembered> remembered_;  // in the order admitted; the last of an origin is its copy
  Blocks kept_;  // small blocks handed back, for the next admission of a run
  int damaged_ = 0;
};

}  // namespace servicehost

#endif  // SERVICEHOST_PROXY_RECORD_COPIES_H
