// Event records the stand-in hands out, and how often each came back through eFreeEventMemory.
#ifndef LUMAPI_STANDIN_RECORD_LEDGER_H
#define LUMAPI_STANDIN_RECORD_LEDGER_H

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "address_index.h"
#include "lumapi_control.h"

namespace lumapi_standin {

class RecordLedger {
 public:
  struct NewRecord {
    int id;
    void* address;
  };
  // Copies the bytes into a new record, counted as posted (it must be, before the window can see it).
  NewRecord Create(const void* bytes, size_t size);
  // The post failed: the record is no longer outstanding and its address no longer a record's.
  void Withdraw(int id);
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
  bool NoneOutstanding() const;
  const Record* Find(int id) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Record> records_;            // id - 1 indexes it
  AddressIndex idByAddress_;  // every record made since the last reset, withdrawn ones too
  int unknownFrees_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_RECORD_LEDGER_H
