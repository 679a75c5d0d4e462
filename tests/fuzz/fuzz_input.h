// How one fuzz input drives one dispatch:
//
//   byte 0      flags: bit 0, every callback throws after it ran; bits 1 to 3, a kind of allocation
//               of the virtual machine that fails (0 none, 1 object, 2 string, 3 object array, 4 byte
//               array, 5 string units, 6 local frame, 7 global reference); bits 4 to 7, how many
//               allocations of that kind succeed before the one that fails
//   bytes 1-4   the message's wParam, little-endian (0: the bridge refuses the event)
//   bytes 5-    the event record, made into one that spans its type's layout (record_layout.h)
//
// Missing bytes count as zero.
#ifndef LUMAPIJ_TESTS_FUZZ_FUZZ_INPUT_H
#define LUMAPIJ_TESTS_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace record_fuzz {

enum : size_t { kInputHeader = 5 };

struct FuzzInput {
  bool callbacksThrow = false;
  int failingAllocation = 0;  // 0 for none, else 1 to 7 as above
  int allocationsBeforeFailure = 0;
  uint32_t wparam = 0;
  std::vector<uint8_t> record;  // conforming
};

FuzzInput DecodeInput(const uint8_t* data, size_t size);

// The input bytes for a record with the given flags and wParam (the inverse of DecodeInput).
std::vector<uint8_t> EncodeInput(const std::vector<uint8_t>& record, uint32_t wparam = 1, uint8_t flags = 0);

}  // namespace record_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_FUZZ_INPUT_H
