// Event records the stand-in hands out, and how often each came back through eFreeEventMemory.
#ifndef LUMAPI_STANDIN_RECORD_LEDGER_H
#define LUMAPI_STANDIN_RECORD_LEDGER_H

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "common/address_table.h"
#include "lumapi_control.h"

namespace lumapi_standin {

class RecordLedger {
 public:
  // Copies the bytes into a new record and hands its address to `post`. The record is in the ledger
  // before the post, since the event window may hand it back before the post returns; when `post` fails
  // it is withdrawn: no longer outstanding, its address no longer a record's. Returns the record's id, or
  // 0 when the post failed.
  template <typename Post>
  int PostCopy(const void* bytes, size_t size, Post post) {
    const NewRecord record = Create(bytes, size);
    if (post(record.address)) return record.id;
    Withdraw(record.id);
    return 0;
  }
  // eFreeEventMemory: counts the hand-back of a posted record, or an unknown free. Never touches memory.
  void HandBack(const void* address);

  int FreedCount(int id);
  const void* Address(int id);
  lumapi_ledger Summary();
  int DamagedCount();
  bool WaitAllFreed(int timeoutMs);
  // Releases every record: only here is record memory given back.
  void Reset();

 private:
  struct Record {
    std::unique_ptr<unsigned char[]> memory;  // the bytes, then the guard
    size_t size;
    bool posted;
    int freed;
  };
  struct NewRecord {
    int id;
    void* address;
  };
  NewRecord Create(const void* bytes, size_t size);
  void Withdraw(int id);
  bool NoneOutstanding() const;
  const Record* Find(int id) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Record> records_;            // id - 1 indexes it
  AddressTable<int> idByAddress_;  // every record made since the last reset, withdrawn ones too
  int unknownFrees_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_RECORD_LEDGER_H
