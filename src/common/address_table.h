// A table from addresses to values that allocates only when it grows: open addressing with linear
// probing, and deletion by shifting the following entries back (no tombstones, so a table that sees
// millions of insertions and removals stays as fast as a fresh one). A hand-back of an event record
// finds its entry in about one memory access while a hundred thousand are outstanding: the service
// host's proxy keeps one entry per record copy outstanding (inserted by its reader, removed by the
// bridge's thread at each hand-back, where a node-based map would call the allocator on both threads),
// and the development service one per record it made since its last reset.
#ifndef COMMON_ADDRESS_TABLE_H
#define COMMON_ADDRESS_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

template <typename Value>
class AddressTable {
 public:
  AddressTable() : slots_(kInitialSlots) {}

  size_t size() const { return size_; }

  // Inserts or replaces the value of `address` (never null).
  void Put(const void* address, const Value& value) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(address);
    while (slots_[i].address != nullptr && slots_[i].address != address) i = Next(i);
    if (slots_[i].address == nullptr) ++size_;
    slots_[i].address = address;
    slots_[i].value = value;
  }

  // The value of `address`, or null.
  Value* Find(const void* address) {
    if (address == nullptr) return nullptr;
    for (size_t i = Home(address); slots_[i].address != nullptr; i = Next(i)) {
      if (slots_[i].address == address) return &slots_[i].value;
    }
    return nullptr;
  }

  // Removes `address`; false when it was not there.
  bool Remove(const void* address) {
    if (address == nullptr) return false;
    size_t i = Home(address);
    while (slots_[i].address != address) {
      if (slots_[i].address == nullptr) return false;
      i = Next(i);
    }
    // Entries after the hole that could live in it move back, so that every entry stays reachable from
    // its home without crossing an empty slot.
    for (size_t j = Next(i);; j = Next(j)) {
      if (slots_[j].address == nullptr) break;
      const size_t home = Home(slots_[j].address);
      // Whether `home` lies cyclically in (i, j]: then the entry at j may stay.
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!stays) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --size_;
    return true;
  }

  // Forgets every entry and gives the memory back.
  void Clear() {
    std::vector<Slot>(kInitialSlots).swap(slots_);
    size_ = 0;
  }

  template <typename Visit>
  void ForEach(Visit visit) {
    for (Slot& slot : slots_) {
      if (slot.address != nullptr) visit(slot.address, slot.value);
    }
  }

 private:
  static constexpr size_t kInitialSlots = 1024;  // a power of two
  struct Slot {
    const void* address = nullptr;
    Value value{};
  };

  size_t Home(const void* address) const {
    // Fibonacci hashing: blocks from the allocator differ mostly in their middle bits.
    uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
  }
  size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    size_ = 0;
    for (const Slot& slot : old) {
      if (slot.address != nullptr) Put(slot.address, slot.value);
    }
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

#endif  // COMMON_ADDRESS_TABLE_H
