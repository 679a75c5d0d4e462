#include "message.h"

#include <string.h>

#include "wipe.h"

namespace servicehost {

MessageWriter::~MessageWriter() { WipeBytes(bytes_.data(), bytes_.size()); }

void MessageWriter::Room(size_t more) {
  const size_t size = bytes_.size();
  if (size + more <= bytes_.capacity()) return;
  std::vector<uint8_t> larger;
  larger.reserve(size + more > 2 * size ? (size + more < 64 ? 64 : size + more) : 2 * size);
  larger.assign(bytes_.begin(), bytes_.end());
  WipeBytes(bytes_.data(), size);
  bytes_.swap(larger);
}

void MessageWriter::U32(uint32_t v) {
  Room(4);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void MessageWriter::U64(uint64_t v) {
  Room(8);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void MessageWriter::Bytes(const void* data, size_t length) {
  U32(static_cast<uint32_t>(length));
  Raw(data, length);
}

void MessageWriter::Units(const uint16_t* units, int32_t count) {
  I32(units == nullptr ? -1 : count);
  if (units == nullptr) return;
  Room(2 * static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    bytes_.push_back(static_cast<uint8_t>(units[i]));
    bytes_.push_back(static_cast<uint8_t>(units[i] >> 8));
  }
}

void MessageWriter::Raw(const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  Room(length);
  if (length != 0) bytes_.insert(bytes_.end(), p, p + length);
}

bool MessageReader::Take(size_t count, const uint8_t** at) {
  if (!ok_ || length_ - position_ < count) {
    ok_ = false;
    return false;
  }
  *at = data_ + position_;
  position_ += count;
  return true;
}

uint8_t MessageReader::U8() {
  const uint8_t* p;
  return Take(1, &p) ? p[0] : 0;
}

uint32_t MessageReader::U32() {
  const uint8_t* p;
  if (!Take(4, &p)) return 0;
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint64_t MessageReader::U64() {
  const uint64_t low = U32();
  const uint64_t high = U32();
  return low | high << 32;
}

bool MessageReader::Bytes(std::vector<uint8_t>* out, size_t limit) {
  const uint32_t length = U32();
  const uint8_t* p;
  if (!ok_ || length > limit) return ok_ = false;
  if (!Take(length, &p)) return false;
  out->assign(p, p + length);
  return true;
}

bool MessageReader::Text(std::string* out, size_t limit) {
  std::vector<uint8_t> bytes;
  if (!Bytes(&bytes, limit)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool MessageReader::Units(std::vector<uint16_t>* out, bool* isNull, size_t limit) {
  const int32_t count = I32();
  if (!ok_) return false;
  *isNull = count == -1;
  out->clear();
  if (count == -1) return true;
  if (count < 0 || static_cast<size_t>(count) > limit) return ok_ = false;
  // With room for a terminator, so that adding one does not move (and leave behind) the text.
  out->reserve(static_cast<size_t>(count) + 1);
  out->resize(static_cast<size_t>(count));
  return FixedUnits(out->data(), out->size());
}

bool MessageReader::FixedUnits(uint16_t* out, size_t count) {
  const uint8_t* p;
  if (count > (length_ - position_) / 2) return ok_ = false;
  if (!Take(2 * count, &p)) return false;
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(p[2 * i] | p[2 * i + 1] << 8);
  return true;
}

const uint8_t* MessageReader::Rest(size_t* length) {
  const uint8_t* p = data_ + position_;
  *length = ok_ ? length_ - position_ : 0;
  position_ = length_;
  return p;
}

}  // namespace servicehost
