// Event records as the service promises them: every record spans the layout of its type (the header,
// the fixed payload, and each text up to and including its terminating zero unit). The fuzz target and
// the soak tests make arbitrary bytes into such records, so that a read past a record's end is always
// the bridge's fault and never the input's.
#ifndef LUMAPIJ_TESTS_FUZZ_RECORD_LAYOUT_H
#define LUMAPIJ_TESTS_FUZZ_RECORD_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace record_fuzz {

// Byte offsets of the header, as the service lays it out (little-endian 32-bit values).
enum : size_t { kType = 0, kParam1 = 4, kTextLength = 20, kHeaderSize = 24 };

uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t offset);
void WriteU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value);

// The bytes given, padded with zero bytes only as far as the layout of their type needs: to the fixed
// span of the type, and, where the type carries a text that has no zero unit inside the bytes, by a
// terminating zero unit. Bytes that are there are never changed, and nothing is cut.
std::vector<uint8_t> ConformingRecord(const uint8_t* data, size_t size);
inline std::vector<uint8_t> ConformingRecord(const std::vector<uint8_t>& bytes) {
  return ConformingRecord(bytes.data(), bytes.size());
}

}  // namespace record_fuzz

#endif  // LUMAPIJ_TESTS_FUZZ_RECORD_LAYOUT_H
