// Event records as the service lays them out, crafted byte by byte at their documented offsets,
// little-endian, so that a layout mistake in the bridge cannot hide behind a struct shared with the test:
// Type, Param1 to Param4 and TextLength as 32-bit values at offsets 0 to 20, the payload from offset 24.
#ifndef LUMAPIJ_TESTS_RECORD_BYTES_H
#define LUMAPIJ_TESTS_RECORD_BYTES_H

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace bridge_test {

class RecordBytes {
 public:
  // A header of 24 bytes: the type, four zero parameters and a zero TextLength.
  explicit RecordBytes(uint32_t type) : bytes_(24, 0) { U32(0, type); }

  // Each setter writes at `offset` and grows the record when the field lies past its end.
  RecordBytes& U8(size_t offset, uint8_t value) {
    Room(offset + 1);
    bytes_[offset] = value;
    return *this;
  }
  RecordBytes& U16(size_t offset, uint16_t value) {
    U8(offset, static_cast<uint8_t>(value));
    return U8(offset + 1, static_cast<uint8_t>(value >> 8));
  }
  RecordBytes& U32(size_t offset, uint32_t value) {
    U16(offset, static_cast<uint16_t>(value));
    return U16(offset + 2, static_cast<uint16_t>(value >> 16));
  }
  // Param1 to Param4: `number` 1 to 4.
  RecordBytes& Param(int number, int32_t value) { return U32(4 * static_cast<size_t>(number), static_cast<uint32_t>(value)); }
  RecordBytes& Params(uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4) {
    return U32(4, p1).U32(8, p2).U32(12, p3).U32(16, p4);
  }
  RecordBytes& TextLength(int32_t length) { return U32(20, static_cast<uint32_t>(length)); }
  // UTF-16 units followed by a NUL unit.
  RecordBytes& Text(size_t offset, const std::u16string& units) {
    for (size_t i = 0; i < units.size(); ++i) U16(offset + 2 * i, units[i]);
    return U16(offset + 2 * units.size(), 0);
  }
  // UTF-16 units with no terminator of their own.
  RecordBytes& Units(size_t offset, const std::u16string& units) {
    for (size_t i = 0; i < units.size(); ++i) U16(offset + 2 * i, units[i]);
    return *this;
  }
  RecordBytes& Bytes(size_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) U8(offset + i, bytes[i]);
    return *this;
  }
  // Grows the record to at least `size` bytes, with zeros.
  RecordBytes& Room(size_t size) {
    if (bytes_.size() < size) bytes_.resize(size, 0);
    return *this;
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint32_t type() const {
    return static_cast<uint32_t>(bytes_[0]) | static_cast<uint32_t>(bytes_[1]) << 8 |
           static_cast<uint32_t>(bytes_[2]) << 16 | static_cast<uint32_t>(bytes_[3]) << 24;
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace bridge_test

#endif  // LUMAPIJ_TESTS_RECORD_BYTES_H
