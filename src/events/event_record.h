// The service's event record: a block of memory that the service owns and the bridge only reads. It
// holds no pointers; every payload lies inside it. Fields are little-endian at fixed byte offsets and
// are read byte-wise, so no alignment is assumed.
#ifndef LUMAPIJ_EVENT_RECORD_H
#define LUMAPIJ_EVENT_RECORD_H

#include <windows.h>

#include <stdint.h>
#include <string.h>

enum EventRecordOffset : size_t {
  RECORD_TYPE = 0,
  RECORD_PARAM1 = 4,
  RECORD_PARAM2 = 8,
  RECORD_PARAM3 = 12,
  RECORD_PARAM4 = 16,
  RECORD_TEXT_LENGTH = 20,
  RECORD_PAYLOAD = 24,
};

class EventRecord {
 public:
  explicit EventRecord(const void* address) : bytes_(static_cast<const unsigned char*>(address)) {}

  const void* address() const { return bytes_; }
  uint32_t Type() const { return U32(RECORD_TYPE); }
  int32_t Param(int number) const { return I32(RECORD_PARAM1 + 4 * (number - 1)); }
  int32_t TextLength() const { return I32(RECORD_TEXT_LENGTH); }

  uint8_t U8(size_t offset) const { return bytes_[offset]; }
  uint16_t U16(size_t offset) const { return static_cast<uint16_t>(bytes_[offset] | bytes_[offset + 1] << 8); }
  uint32_t U32(size_t offset) const {
    return static_cast<uint32_t>(bytes_[offset]) | static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes_[offset + 2]) << 16 | static_cast<uint32_t>(bytes_[offset + 3]) << 24;
  }
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  const unsigned char* Bytes(size_t offset) const { return bytes_ + offset; }

  // Number of UTF-16 units before the first zero unit at `offset`, looking at no more than `limit` units.
  size_t TextUnits(size_t offset, size_t limit = SIZE_MAX) const {
    size_t units = 0;
    while (units < limit && U16(offset + 2 * units) != 0) ++units;
    return units;
  }

 private:
  const unsigned char* bytes_;
};

#endif  // LUMAPIJ_EVENT_RECORD_H
