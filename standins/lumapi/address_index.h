// The ids of the records by their addresses: an open-addressing table with linear probing, so that a
// hand-back finds its record in about one memory access while a hundred thousand are outstanding.
// Entries are never removed, only all at once.
#ifndef LUMAPI_STANDIN_ADDRESS_INDEX_H
#define LUMAPI_STANDIN_ADDRESS_INDEX_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace lumapi_standin {

class AddressIndex {
 public:
  // Adds `address` (not null, not present yet) with `id` (> 0).
  void Insert(const void* address, int id) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place(address, id);
    ++count_;
  }
  // The id of `address`, 0 when it was never inserted.
  int Find(const void* address) const {
    if (slots_.empty()) return 0;
    for (size_t i = Home(address);; i = (i + 1) & Mask()) {
      const Slot& slot = slots_[i];
      if (slot.address == address) return slot.id;
      if (slot.address == nullptr) return 0;
    }
  }
  void Clear() {
    std::vector<Slot>().swap(slots_);  // gives the memory back, as the records' memory goes too
    count_ = 0;
  }

 private:
  struct Slot {
    const void* address = nullptr;
    int id = 0;
  };
  size_t Mask() const { return slots_.size() - 1; }
  size_t Home(const void* address) const {
    // Fibonacci hashing of the address; its low bits are alignment and say nothing.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 32) & Mask();
  }
  void Place(const void* address, int id) {
    size_t i = Home(address);
    while (slots_[i].address != nullptr) i = (i + 1) & Mask();
    slots_[i] = {address, id};
  }
  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.address != nullptr) Place(slot.address, slot.id);
    }
  }

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  size_t count_ = 0;
};

}  // namespace lumapi_standin

#endif  // LUMAPI_STANDIN_ADDRESS_INDEX_H
